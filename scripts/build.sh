#!/usr/bin/env bash
# build.sh MODE: configures and builds the preset MODE (plain, asan or tsan;
# CMakePresets.json) into build/MODE.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-plain}
case "$mode" in
  plain | asan | tsan) ;;
  *) echo "unknown build mode: $mode" >&2; exit 64 ;;
esac
cmake --preset "$mode" ${VORN_PACKAGE:+-DVORN_PACKAGE="$VORN_PACKAGE"} >/dev/null
cmake --build --preset "$mode"
