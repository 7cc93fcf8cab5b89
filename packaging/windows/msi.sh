#!/usr/bin/env bash
# msi.sh FOLDER VERSION OUT.msi: the Windows installer of the programs'
# folder FOLDER (as the zip carries it), made with msitools' wixl from
# packaging/windows/vornflash.wxs, every file of FOLDER in Program
# Files\VornFlash. The machine's trusted-keys folder gets its rights here
# (wixl has no element for them): administrators and the system may write
# it, users only read, nothing inherited from ProgramData (whose rights let
# every user add files).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
folder=$(cd "$1" && pwd)
version=$2
out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$folder" && find . -type f | sed 's|^\./||' | sort) |
  wixl-heat --prefix "" --component-group ProgramFiles --var var.SourceDir --directory-ref INSTALLDIR --win64 \
  >"$work/files.wxs"
# wixl-heat names the folder itself "." (in Windows Installer's table, the
# folder above it: INSTALLDIR).
(cd "$folder" && wixl -a x64 -D Version="$version" -D SourceDir=. -D Win64=yes -o "$work/out.msi" \
  "$root/packaging/windows/vornflash.wxs" "$work/files.wxs")
{
  printf 'MsiLockPermissionsEx\tLockObject\tTable\tSDDLText\tCondition\n'
  printf 's72\ts72\ts32\tS0\tS255\n'
  printf 'MsiLockPermissionsEx\tMsiLockPermissionsEx\n'
  printf 'TrustedKeysRights\tTRUSTEDKEYS\tCreateFolder\t%s\t\n' 'D:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)'
} >"$work/MsiLockPermissionsEx.idt"
msibuild "$work/out.msi" -i "$work/MsiLockPermissionsEx.idt"
mv "$work/out.msi" "$out"
