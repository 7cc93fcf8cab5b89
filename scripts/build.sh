#!/usr/bin/env bash
# build.sh MODE: configures and builds the preset MODE (plain, asan, tsan or
# windows; CMakePresets.json) into build/MODE. windows cross-builds the
# Windows programs and test suites into build/windows/bin with mingw-w64,
# after building this machine's helper that generates the built-in package.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-plain}
case "$mode" in
  plain | asan | tsan) ;;
  windows)
    scripts/deps.sh windows
    cmake --preset host-tools >/dev/null
    cmake --build --preset host-tools
    ;;
  *) echo "unknown build mode: $mode" >&2; exit 64 ;;
esac
extra=()
if [ "$mode" = windows ]; then
  # The window too when there is Qt for Windows (scripts/qt-windows.sh).
  qt=$(scripts/qt-windows.sh --if-present)
  if [ -n "$qt" ]; then
    extra=(-DVORN_BUILD_UI=ON -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH="$qt" -DQT_HOST_PATH=/usr
           -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
  else
    echo "build.sh: no Qt for Windows (scripts/qt-windows.sh makes it): the window is not built" >&2
    extra=(-DVORN_BUILD_UI=OFF)
  fi
fi
cmake --preset "$mode" ${VORN_PACKAGE:+-DVORN_PACKAGE="$VORN_PACKAGE"} "${extra[@]}" >/dev/null
cmake --build --preset "$mode"
