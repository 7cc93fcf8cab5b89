#!/usr/bin/env bash
# Builds and runs every test: the plain build, the whole suite again under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the threaded tests under
# ThreadSanitizer. `test.sh plain` (or asan, tsan) runs one of them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
modes=("$@")
[ ${#modes[@]} -eq 0 ] && modes=(plain asan tsan)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for mode in "${modes[@]}"; do
  echo "=== $mode build"
  scripts/build.sh "$mode"
  echo "=== $mode tests"
  labels=()
  [ "$mode" = tsan ] && labels=(-L threaded)
  ctest --test-dir "build/$mode" --output-on-failure -j2 "${labels[@]}"
done
