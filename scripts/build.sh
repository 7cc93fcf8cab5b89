#!/usr/bin/env bash
# build.sh MODE: configures and builds into build/MODE (plain, asan or tsan).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-plain}
case "$mode" in
  plain) sanitize="" ;;
  asan) sanitize="address" ;;
  tsan) sanitize="thread" ;;
  *) echo "unknown build mode: $mode" >&2; exit 64 ;;
esac
cmake -S . -B "build/$mode" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORN_WERROR=ON -DVORN_SANITIZE="$sanitize" ${VORN_PACKAGE:+-DVORN_PACKAGE="$VORN_PACKAGE"} >/dev/null
cmake --build "build/$mode" -j2
