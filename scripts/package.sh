#!/usr/bin/env bash
# package.sh: builds the Debian package build/package/vornflash_<version>_amd64.deb
# (Release, without the tests) and checks it with lintian.
# package.sh windows: the zip for technicians on Windows,
# build/package/vornflash-<version>-windows-x64.zip: the programs (the
# runtime linked in), and a short text in Polish and English.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = windows ]; then
  scripts/build.sh windows >/dev/null
  version=$(sed -n 's/^project(VornFlash VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  name=vornflash-$version-windows-x64
  stage=build/package/windows/$name
  rm -rf "$stage" "build/package/$name.zip"
  mkdir -p "$stage"
  for program in vornflash-cli vornpack; do
    x86_64-w64-mingw32-strip -o "$stage/$program.exe" "build/windows/bin/$program.exe"
  done
  sed 's/$/\r/' packaging/windows/README.txt >"$stage/README.txt"  # Notepad's line ends
  (cd build/package/windows && zip -qr "../$name.zip" "$name")
  echo "build/package/$name.zip"
  exit 0
fi
scripts/deps.sh package
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build/package -j2
(cd build/package && cpack -G DEB >/dev/null)
deb=$(ls build/package/vornflash_*_amd64.deb)
echo "$deb"
lintian --no-tag-display-limit "$deb" || true
if lintian "$deb" | grep -q '^E:'; then
  echo "lintian reports errors" >&2
  exit 1
fi
