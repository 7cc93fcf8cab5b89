#!/usr/bin/env bash
# What scripts/package.sh windows delivers, as a company meets it: the
# notices and licence texts of every third-party component the zip and the
# installer carry (and a DLL without its line stops the packaging); the
# programs and the installer signed with a company's certificate (one this
# test makes) and checked with osslsigncode, a clear word where none is
# given; and the installer in a fresh wine prefix: msiexec /i installs into
# Program Files\VornFlash with its Start-menu entries and the machine's
# trusted-keys folder (administrators alone may write it), the installed
# command line and window program a simulated module through COM5, an
# upgrade from an older version replaces it in place and keeps the keys,
# msiexec /x removes the programs. Needs build/plain (or VORN_LINUX_BIN) and
# build/windows with the window; e2e.sh runs it.
set -euo pipefail
# shellcheck source=tests/wine/checks.sh
. "$(dirname "$0")/checks.sh"
sim=
trap '[ -n "$sim" ] && kill "$sim" 2>/dev/null; rm -rf "$work"' EXIT
version=$(sed -n 's/^project(VornFlash VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=vornflash-$version-windows-x64

# Signed with a certificate made here, as a company's would be given: its
# file outside the tree, its password in a file.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=VornFlash Test Root" -keyout "$work/ca.key" \
  -out "$work/ca.pem" -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=Test Company/O=Test Company" -keyout "$work/sign.key" \
  -out "$work/sign.csr" 2>/dev/null
printf 'keyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >"$work/ext"
openssl x509 -req -in "$work/sign.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial -days 2 \
  -extfile "$work/ext" -out "$work/sign.pem" 2>/dev/null
echo "secret 7" >"$work/company.pass"
openssl pkcs12 -export -in "$work/sign.pem" -inkey "$work/sign.key" -passout "file:$work/company.pass" \
  -out "$work/company.p12"
set +e
VORN_SIGN_PKCS12=$work/company.p12 VORN_SIGN_PASSWORD_FILE=$work/company.pass "$root/scripts/package.sh" windows \
  >"$work/signed.out" 2>&1
code=$?
set -e
zip=$root/build/package/$name.zip
msi=$root/build/package/$name.msi
mkdir "$work/zip"
(cd "$work/zip" && unzip -q "$zip")
folder=$work/zip/$name
unsigned=()
for file in "$folder"/*.exe "$msi"; do
  osslsigncode verify -CAfile "$work/ca.pem" -in "$file" 2>&1 | grep -q "Signature verification: ok" ||
    unsigned+=("$(basename "$file")")
done
if [ "$code" = 0 ] && [ ${#unsigned[@]} -eq 0 ] && [ -f "$folder/vornflash.exe" ] &&
   osslsigncode verify -CAfile "$work/ca.pem" -in "$folder/vornflash.exe" 2>&1 | grep -q "Test Company"; then
  pass "package.sh with a company's certificate: every .exe of the zip and the MSI verify as signed by it"
else
  fail "package.sh with a certificate: exit $code, not signed: ${unsigned[*]}"
  cat "$work/signed.out" >&2
fi
# A certificate kept in the tree is refused; none given is said.
cp "$work/company.p12" "$root/build/company.p12"
set +e
VORN_SIGN_PKCS12=$root/build/company.p12 "$root/packaging/windows/sign.sh" "$work/zip/$name/vornpack.exe" \
  2>"$work/intree.err"
inTree=$?
XDG_CONFIG_HOME=$work/none "$root/packaging/windows/sign.sh" "$work/zip/$name/vornpack.exe" 2>"$work/none.err"
none=$?
set -e
rm -f "$root/build/company.p12"
if [ "$inTree" != 0 ] && grep -q "inside the source tree" "$work/intree.err" && [ "$none" = 0 ] &&
   grep -q "no code-signing certificate" "$work/none.err"; then
  pass "a certificate inside the tree is refused; with none the packaging says it leaves the programs unsigned"
else
  fail "sign.sh: exit $inTree for a certificate in the tree, $none for none: $(cat "$work/intree.err" "$work/none.err")"
fi

# Every DLL and catalogue the zip carries is named in NOTICES.txt with its
# licence texts there; one without its line stops the packaging.
missing=()
while IFS= read -r file; do
  grep -qF "$(basename "$file")" "$folder/NOTICES.txt" || missing+=("${file#"$folder"/}")
done < <(find "$folder" -type f \( -iname '*.dll' -o -iname '*.qm' \))
for licence in $(grep -oE 'licenses\\[A-Za-z0-9.+_-]+\.txt' "$folder/NOTICES.txt" | sed 's/licenses\\//' | sort -u); do
  [ -s "$folder/licenses/$licence" ] || missing+=("licenses/$licence")
done
for component in "Qt 6.4.2" "libstdc++" "winpthreads" "libgcrypt" "libgpg-error" "nlohmann/json" "Polish translations"; do
  grep -q "$component" "$folder/NOTICES.txt" || missing+=("$component")
done
cp -r "$folder" "$work/extra"
cp "$folder/libgcrypt-20.dll" "$work/extra/platforms/qextra.dll"
set +e
"$root/packaging/windows/notices.sh" "$work/extra" 2>"$work/extra.err"
extra=$?
set -e
if [ ${#missing[@]} -eq 0 ] && [ "$extra" != 0 ] && grep -q "platforms/qextra.dll is shipped with no line" "$work/extra.err"; then
  pass "NOTICES.txt names every DLL and catalogue with its version, licence texts and source; a DLL without a line stops it"
else
  fail "notices: missing ${missing[*]}; a DLL without a line gave exit $extra: $(cat "$work/extra.err")"
fi

# The installer in a fresh prefix of its own (no menu entries on this
# machine's desktop), an older version of it first.
export VORN_WINEPREFIX=$work/prefix
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
drive=$work/prefix/drive_c
installed="$drive/Program Files/VornFlash"
keys=$drive/ProgramData/VornFlash/trusted-keys
"$root/packaging/windows/msi.sh" "$root/build/package/windows/$name" 0.9.0 "$work/old.msi"
products() {
  "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
    awk '/DisplayName/ { name = $3 } /DisplayVersion/ { if (name == "VornFlash") print $3; name = "" }' | sort | tr '\n' ' '
}
set +e
"$wine" msiexec /i "$(dosPath "$work/old.msi")" /qn
oldCode=$?
set -e
mkdir -p "$keys"
minisign -G -W -p "$keys/maker.pub" -s "$work/maker.key" </dev/null >/dev/null
set +e
"$wine" msiexec /i "$(dosPath "$msi")" /qn
newCode=$?
set -e
menu=$(find "$drive" -path '*Start Menu/Programs/VornFlash/*.lnk' -printf '%f\n' | sort | tr '\n' '|')
console=$(find "$drive" -path '*Start Menu/Programs/VornFlash/VornFlash - command line.lnk' | head -n 1)
rights=$(msiinfo export "$msi" MsiLockPermissionsEx | awk -F'\t' '$2 == "TRUSTEDKEYS" { print $4 }')
if [ "$oldCode" = 0 ] && [ "$newCode" = 0 ] && [ "$(products)" = "$version " ] && [ -f "$keys/maker.pub" ] &&
   [ -f "$installed/vornflash.exe" ] && [ -f "$installed/vornflash-cli.exe" ] && [ -f "$installed/NOTICES.txt" ] &&
   [ "$menu" = "VornFlash - command line.lnk|VornFlash.lnk|" ] && [ -n "$console" ] &&
   strings -el "$console" | grep -q "^/k vornflash-cli" && strings -el "$console" | grep -qF 'C:\Program Files\VornFlash' &&
   [ "$rights" = "D:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)" ]; then
  pass "msiexec /i over 0.9.0: $version alone in Apps & features, Program Files\\VornFlash, the Start-menu entries, the key kept"
else
  fail "msiexec /i: exit $oldCode then $newCode, versions \"$(products)\", menu \"$menu\", rights \"$rights\""
  ls "$installed" "$keys" >&2 || true
fi

# The installed programs through COM5: the command line, and the window
# clicked through (by the walker put beside it, drawing off the screen as
# in e2e.sh).
cp "$windows/vornflash-walk.exe" "$installed/"
cp "$windows/platforms/qoffscreen.dll" "$installed/platforms/"
"$linux/vornpack" export-builtin "$work/builtin.bin" >/dev/null
# Under the company's key only the package it signed is written.
minisign -S -s "$work/maker.key" -m "$work/builtin.bin" </dev/null >/dev/null
for program in vornflash-cli vornflash-walk; do
  "$linux/vornsim" --expect-package "$work/builtin.bin" --json "$work/$program.json" >"$work/sim.out" &
  sim=$!
  for _ in $(seq 50); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
  pts=$(head -n 1 "$work/sim.out")
  args=(--port COM5 --yes --quiet)
  [ "$program" = vornflash-walk ] && args=(--port COM5 --package "$(dosPath "$work/builtin.bin")")
  set +e
  WINEQT_QPA_PLATFORM=offscreen timeout 300 "$wine" --com "5=$pts" "$installed/$program.exe" "${args[@]}" \
    >"$work/$program.out" 2>&1
  code=$?
  set -e
  sleep 0.5
  kill "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
  sim=
  if [ "$code" = 0 ] && grep -q '"image_equals_package": true' "$work/$program.json"; then
    pass "the installed $( [ "$program" = vornflash-cli ] && echo vornflash-cli.exe || echo "window (vornflash.exe's)") through COM5: exit 0, the image equal"
  else
    fail "the installed $program through COM5: exit $code"
    cat "$work/$program.out" >&2
  fi
done
rm -f "$installed/vornflash-walk.exe" "$installed/platforms/qoffscreen.dll"

set +e
"$wine" msiexec /x "$(dosPath "$msi")" /qn
code=$?
set -e
left=$(find "$drive" -path '*Start Menu/Programs/VornFlash*' | head -n 1)
if [ "$code" = 0 ] && [ ! -e "$installed" ] && [ -z "$(products)" ] && [ -z "$left" ] && [ -f "$keys/maker.pub" ]; then
  pass "msiexec /x: the programs, the Start-menu entries and the Apps & features entry gone, the company's key kept"
else
  fail "msiexec /x: exit $code, versions \"$(products)\", left: $(ls "$installed" 2>/dev/null | head -n 3) $left"
fi

[ "$failures" -eq 0 ] || { echo "$failures installer check(s) failed" >&2; exit 1; }
