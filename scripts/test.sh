#!/usr/bin/env bash
# Builds and runs every test: the plain build, the whole suite again under
# AddressSanitizer + UndefinedBehaviorSanitizer, the threaded tests under
# ThreadSanitizer, a short run of every fuzz target, and the Windows build's
# suites and whole runs under wine, and the programs on real serial drivers
# in a Linux guest (vm). `test.sh plain` (or asan, tsan, fuzz, windows, vm)
# runs one of them; windows needs the plain build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh window tests  # the window's tests under openbox on a virtual display; minisign
modes=("$@")
[ ${#modes[@]} -eq 0 ] && modes=(plain asan tsan fuzz windows vm)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Leaks of the system's own libraries under a real display, never ours.
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for mode in "${modes[@]}"; do
  if [ "$mode" = fuzz ]; then
    echo "=== fuzz targets (a short run: a broken target shows; scripts/fuzz.sh runs them long)"
    scripts/fuzz.sh 5000
    continue
  fi
  if [ "$mode" = windows ]; then
    echo "=== windows build (mingw-w64)"
    scripts/build.sh windows
    echo "=== windows suites (under wine)"
    ctest --test-dir build/windows --output-on-failure -j2
    echo "=== windows programs against the simulator (under wine)"
    [ -x build/plain/bin/vornsim ] || scripts/build.sh plain
    tests/wine/e2e.sh
    continue
  fi
  if [ "$mode" = vm ]; then
    echo "=== the programs on real serial drivers, in a Linux guest under QEMU (tests/vm)"
    scripts/deps.sh vm
    scripts/build.sh plain
    ctest --test-dir build/plain --output-on-failure -j2 -L vm
    continue
  fi
  if [ "$mode" = plain ]; then
    echo "=== format (clang-format --dry-run --Werror)"
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
  fi
  echo "=== $mode build"
  scripts/build.sh "$mode"
  echo "=== $mode tests"
  labels=(-LE vm)  # the guest's suite is a mode of its own
  [ "$mode" = tsan ] && labels=(-L threaded)
  ctest --test-dir "build/$mode" --output-on-failure -j2 "${labels[@]}"
done
