#!/usr/bin/env bash
# bench.sh [quick|full]: builds in Release (build/release) and writes a
# package into a simulated module whose line takes the time a real 57600-baud
# 8N2 line does. Prints the records, the time from the first record to the
# last answer, the line's own time for the bytes exchanged in it, their
# ratio, and the processor share of vornflash-cli over the whole run.
# quick: 120 KB in 477 records; full: the built-in package (default both).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
bin=build/release/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=("$@")
[ ${#runs[@]} -eq 0 ] && runs=(quick full)

printf '%-6s %8s %9s %9s %7s %6s\n' run records seconds wire ratio cpu%
for run in "${runs[@]}"; do
  case "$run" in
    quick)
      head -c 120204 /dev/urandom >"$work/image.bin"
      "$bin/vornpack" build --version 9.99 --stamp 1767225600 --devtype 4 --image "$work/image.bin" \
        --record-data 252 -o "$work/pkg.bin" ;;
    full) "$bin/vornpack" export-builtin "$work/pkg.bin" ;;
    *) echo "bench.sh: quick or full" >&2; exit 64 ;;
  esac
  "$bin/vornsim" --line-rate --erase-ms 200 --json "$work/sim.json" >"$work/sim.out" &
  sim=$!
  for _ in $(seq 50); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
  port=$(head -n 1 "$work/sim.out")
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$bin/vornflash-cli" --port "$port" --package "$work/pkg.bin" \
    --yes --quiet
  kill "$sim"; wait "$sim" || true
  read -r wall user sys <"$work/time"
  records=$("$bin/vornpack" info "$work/pkg.bin" | sed -n 's/^records: *//p')
  python3 - "$work/sim.json" "$records" "$wall" "$user" "$sys" "$run" <<'PY'
import json, sys
summary = json.load(open(sys.argv[1]))
w = summary["writing"]
wall, user, system = (float(x) for x in sys.argv[3:6])
print(f'{sys.argv[6]:<6} {sys.argv[2]:>8} {w["seconds"]:9.2f} {w["wire_seconds"]:9.2f} {w["ratio"]:7.3f} '
      f'{100 * (user + system) / wall:6.2f}')
PY
done
