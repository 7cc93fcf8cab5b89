#!/usr/bin/env bash
# fuzz.sh [RUNS]: builds the libFuzzer targets with clang (build/fuzz) and
# runs each for RUNS inputs (default 1000000) from the seed corpus in
# fuzz/corpus/<target>; what a run finds new stays under build/fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000000}
scripts/deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in fuzz_tools fuzz_replies fuzz_package fuzz_engine fuzz_signature; do
  work=build/fuzz/corpus/$target
  mkdir -p "$work"
  echo "=== $target: $runs runs"
  log=build/fuzz/$target.log
  if ! "build/fuzz/bin/$target" -runs="$runs" -max_len=4096 -artifact_prefix="build/fuzz/$target-" \
      "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$target found something; the input is build/fuzz/$target-*"
    exit 1
  fi
  grep -E '^(Done|#[0-9]+ +DONE)' "$log" | tail -n 1
done
