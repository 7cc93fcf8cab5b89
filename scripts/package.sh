#!/usr/bin/env bash
# package.sh: builds the Debian package build/package/vornflash_<version>_amd64.deb
# (Release, without the tests) and checks it with lintian.
# package.sh windows: the zip for technicians on Windows,
# build/package/vornflash-<version>-windows-x64.zip, and the installer
# companies deploy, build/package/vornflash-<version>-windows-x64.msi
# (packaging/windows/msi.sh): the window (vornflash.exe, when Qt for Windows
# is there: scripts/qt-windows.sh) with the Qt and runtime DLLs and plugins
# beside it as windeployqt lays them out, vornflash-cli.exe and vornpack.exe,
# libgcrypt's two DLLs that all three check signatures with, every
# third-party component's licence with a notices file
# (packaging/windows/notices.sh), and a short text in Polish and English.
# The programs and the installer are signed where a company's certificate
# is given (packaging/windows/sign.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = windows ]; then
  scripts/build.sh windows >/dev/null
  version=$(sed -n 's/^project(VornFlash VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  name=vornflash-$version-windows-x64
  stage=build/package/windows/$name
  rm -rf "$stage" "build/package/$name.zip" "build/package/$name.msi"
  mkdir -p "$stage"
  bin=build/windows/bin
  for program in vornflash vornflash-cli vornpack; do
    [ -f "$bin/$program.exe" ] && x86_64-w64-mingw32-strip -o "$stage/$program.exe" "$bin/$program.exe"
  done
  cp "$bin"/libgcrypt-20.dll "$bin"/libgpg-error-0.dll "$stage/"
  if [ -f "$stage/vornflash.exe" ]; then
    mkdir -p "$stage/platforms" "$stage/styles"
    cp "$bin"/Qt6Core.dll "$bin"/Qt6Gui.dll "$bin"/Qt6Widgets.dll "$bin"/libstdc++-6.dll "$bin"/libgcc_s_seh-1.dll \
      "$bin"/libwinpthread-1.dll "$stage/"
    cp "$bin/platforms/qwindows.dll" "$stage/platforms/"
    cp "$bin/styles/qwindowsvistastyle.dll" "$stage/styles/"
    # Qt's own Polish for the standard buttons ("Tak", "Nie", "Anuluj"): the
    # catalogue of the same Qt version, where the program looks beside itself.
    mkdir -p "$stage/translations"
    cp /usr/share/qt6/translations/qtbase_pl.qm "$stage/translations/"
  else
    echo "package.sh: no Qt for Windows (scripts/qt-windows.sh makes it): the zip has no window" >&2
  fi
  find "$stage" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
  cp packaging/windows/README.txt "$stage/"
  packaging/windows/notices.sh "$stage"
  for text in "$stage"/README.txt "$stage"/NOTICES.txt "$stage"/licenses/*.txt; do sed -i 's/$/\r/' "$text"; done  # Notepad's line ends
  packaging/windows/sign.sh "$stage"/*.exe
  (cd build/package/windows && zip -qr "../$name.zip" "$name")
  echo "build/package/$name.zip"
  if [ -f "$stage/vornflash.exe" ]; then
    scripts/deps.sh msi
    packaging/windows/msi.sh "$stage" "$version" "build/package/$name.msi"
    packaging/windows/sign.sh "build/package/$name.msi"
    echo "build/package/$name.msi"
  else
    echo "package.sh: no installer without the window" >&2
  fi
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
# The icon at every size a desktop may ask for, and software centres' record.
for size in 16x16 32x32 48x48 256x256 scalable; do
  dpkg-deb -c "$deb" | grep -q "/icons/hicolor/$size/apps/vornflash\." || { echo "no $size icon in $deb" >&2; exit 1; }
done
appstreamcli validate --no-net packaging/io.github.vornflash.VornFlash.metainfo.xml
