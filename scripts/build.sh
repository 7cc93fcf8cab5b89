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
cmake --preset "$mode" ${VORN_PACKAGE:+-DVORN_PACKAGE="$VORN_PACKAGE"} >/dev/null
cmake --build --preset "$mode"
