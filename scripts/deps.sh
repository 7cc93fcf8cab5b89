#!/usr/bin/env bash
# deps.sh [GROUP]...: installs what the build and the tests need, skipping
# what is present, and what a group adds: tests (minisign, which makes the
# keys and signatures the signature tests check), fuzz (clang and libFuzzer), bench,
# package (the Debian package's tools), window (a virtual display with a
# real window manager and a keyboard for the window's tests, and AT-SPI for what a screen reader is told), windows (mingw-w64, GoogleTest's
# sources, libgcrypt built for mingw-w64, wine, zip, a virtual display for the window, and what makes and
# checks the programs' icon: librsvg's rsvg-convert and icoutils), msi (msitools' wixl and msibuild, which make
# the Windows installer, osslsigncode, which signs it and the programs, and openssl, whose certificate the test
# signs with), vm (QEMU, busybox and what makes the Linux guest of the suite on real serial drivers).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev
          qt6-base-dev qt6-serialport-dev qt6-translations-l10n qt6-l10n-tools libxcb1-dev fonts-dejavu-core clang-format git
          libssl-dev libgcrypt20-dev nlohmann-json3-dev bash-completion)
for group in "$@"; do
  case "$group" in
    tests) packages+=(minisign) ;;
    fuzz) packages+=(clang libclang-rt-dev) ;;
    bench) packages+=(time python3) ;;
    window) packages+=(xvfb xauth x11-utils openbox xdotool at-spi2-core python3-pyatspi dbus-daemon) ;;
    package) packages+=(dpkg-dev lintian appstream) ;;
    vm) packages+=(qemu-system-x86 busybox-static kmod cpio) ;;
    msi) packages+=(wixl msitools osslsigncode openssl) ;;
    windows) packages+=(g++-mingw-w64-x86-64-posix googletest libgcrypt-mingw-w64-dev wine wine64 zip unzip xvfb xauth
                     python3 librsvg2-bin icoutils) ;;
    *) echo "deps.sh: unknown group $group" >&2; exit 64 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
