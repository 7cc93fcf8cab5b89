#!/usr/bin/env bash
# qt-windows.sh: makes Qt for Windows for this project (qtbase 6.4.2 as
# Debian ships its source: Core, Gui, Widgets, Test and the windows and
# offscreen platform plugins, shared, cross-built with mingw-w64) and prints
# its prefix.
#
#   VORN_QT_WINDOWS          the prefix (default build/qt-windows); used as it
#                            is when it holds Qt for Windows already
#   VORN_QT_WINDOWS_ARCHIVE  a .tar.xz of such a prefix (one top folder) to
#                            unpack instead of building
#
# Otherwise it gets Debian's qt6-base source package (adding a deb-src entry
# for bookworm when there is none; apt checks it against the signed index),
# applies cmake/qt-windows/*.patch, configures it with the line below and
# builds it: about 45 minutes on two cores. `--if-present` only prints the
# prefix when there is one (or an archive to unpack) and builds nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${VORN_QT_WINDOWS:-$root/build/qt-windows}
marker=$prefix/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake
say() { echo "qt-windows.sh: $*" >&2; }

if [ -f "$marker" ]; then
  echo "$prefix"
  exit 0
fi

if [ -n "${VORN_QT_WINDOWS_ARCHIVE:-}" ]; then
  [ -f "$VORN_QT_WINDOWS_ARCHIVE" ] || { say "no archive $VORN_QT_WINDOWS_ARCHIVE"; exit 66; }
  say "unpacking $VORN_QT_WINDOWS_ARCHIVE into $prefix"
  mkdir -p "$(dirname "$prefix")"
  unpack=$(mktemp -d "$(dirname "$prefix")/.qt-unpack.XXXXXX")
  trap 'rm -rf "$unpack"' EXIT
  tar -xJf "$VORN_QT_WINDOWS_ARCHIVE" -C "$unpack"
  top=("$unpack"/*)
  [ ${#top[@]} -eq 1 ] && [ -d "${top[0]}" ] || { say "the archive must hold one folder"; exit 65; }
  rm -rf "$prefix"
  mv "${top[0]}" "$prefix"
  [ -f "$marker" ] || { say "the archive holds no Qt for Windows (no Qt6WidgetsConfig.cmake)"; exit 65; }
  echo "$prefix"
  exit 0
fi

[ "${1:-}" = --if-present ] && exit 0

say "building Qt for Windows from Debian's qt6-base source: this takes about 45 minutes on two cores"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
"$root/scripts/deps.sh" windows
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq dpkg-dev qt6-base-dev qt6-base-dev-tools >/dev/null
# A deb-src twin of the entries for bookworm, with the same keyring: apt
# refuses two entries for one archive that trust different keys.
if ! grep -Rqs -e '^deb-src .* bookworm' -e '^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  say "adding deb-src entries for bookworm"
  deb822=$(grep -ls '^Suites:.*bookworm' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1 || true)
  if [ -n "$deb822" ]; then
    sed 's/^Types:.*/Types: deb-src/' "$deb822" | $sudo tee /etc/apt/sources.list.d/vornflash-deb-src.sources >/dev/null
  else
    grep -hs '^deb .* bookworm' /etc/apt/sources.list /etc/apt/sources.list.d/*.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/vornflash-deb-src.list >/dev/null
  fi
fi
$sudo apt-get update -qq
work=$root/build/qt-windows-source
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && apt-get source -qq qt6-base)
src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-6.4.2*' | head -n 1)
[ -n "$src" ] || { say "Debian's qt6-base source is not 6.4.2: $(ls "$work")"; exit 69; }
for patch in "$root"/cmake/qt-windows/*.patch; do patch -d "$src" -p1 <"$patch"; done
cmake -G Ninja -S "$src" -B "$work/build" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBS=ON \
  -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_pkg_config=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF \
  -DFEATURE_testlib=ON -DFEATURE_gui=ON -DFEATURE_widgets=ON \
  -DFEATURE_tabletevent=OFF \
  -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_doubleconversion=OFF >/dev/null
ninja -C "$work/build" -j2
ninja -C "$work/build" install >/dev/null
rm -rf "$work"
[ -f "$marker" ] || { say "the build installed no Qt6WidgetsConfig.cmake"; exit 70; }
echo "$prefix"
