#!/usr/bin/env bash
# Builds and runs every test: the plain build, the whole suite again under
# AddressSanitizer + UndefinedBehaviorSanitizer, the threaded tests under
# ThreadSanitizer, and a short run of every fuzz target. `test.sh plain` (or
# asan, tsan, fuzz) runs one of them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
modes=("$@")
[ ${#modes[@]} -eq 0 ] && modes=(plain asan tsan fuzz)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for mode in "${modes[@]}"; do
  if [ "$mode" = fuzz ]; then
    echo "=== fuzz targets (a short run: a broken target shows; scripts/fuzz.sh runs them long)"
    scripts/fuzz.sh 5000
    continue
  fi
  if [ "$mode" = plain ]; then
    echo "=== format (clang-format --dry-run --Werror)"
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
  fi
  echo "=== $mode build"
  scripts/build.sh "$mode"
  echo "=== $mode tests"
  labels=()
  [ "$mode" = tsan ] && labels=(-L threaded)
  ctest --test-dir "build/$mode" --output-on-failure -j2 "${labels[@]}"
done
