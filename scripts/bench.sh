#!/usr/bin/env bash
# bench.sh [quick|full|window|idle]...: builds in Release (build/release) and
# writes a package into a simulated module whose line takes the time a real
# 57600-baud 8N2 line does. For each run it prints the records, the time from
# the first record to the last answer, the line's own time for the bytes
# exchanged in it, their ratio, the processor share of the program over the
# whole run, and where the time between frames goes: the program's mean time
# from an answer to its next frame, and how late the simulator itself put
# answers on the line.
# quick: vornflash-cli, 120 KB in 477 records, on the pseudo-terminal as it
# is and behind a USB adapter's latency timer of 16 ms (the usual default)
# and of 1 ms (low latency); full: the same with the built-in package;
# window: the window with the quick package, its log window closed and open
# (offscreen); idle: the processor share, over 20 s, of a bench (--repeat)
# waiting for its next module on a line where no module answers, against the
# window idle on its first page. Default: quick full window.
#
# bench.sh compare TREE [quick|full] [PAIRS]: the command line of this
# checkout against the one of another checkout TREE (a git worktree of an
# older commit, say), built in Release there, in PAIRS (default 3) pairs of
# alternating runs on this checkout's simulator and package, and the medians
# of each build's ratio and processor share.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
release() { (cd "$1" && cmake --preset release >/dev/null && cmake --build --preset release >/dev/null); }
release .
bin=build/release/bin
work=$(mktemp -d)
sim=
trap '[ -n "$sim" ] && kill "$sim" 2>/dev/null; rm -rf "$work"' EXIT
runs=("$@")
[ ${#runs[@]} -eq 0 ] && runs=(quick full window)

quickPackage() {
  head -c 120204 /dev/urandom >"$work/image.bin"
  "$bin/vornpack" build --version 9.99 --stamp 1767225600 --devtype 4 --image "$work/image.bin" \
    --record-data 252 -o "$work/pkg.bin" >/dev/null
}

# report LABEL WALL CPU: one row from the simulator's summary.
report() {
  records=$("$bin/vornpack" info "$work/pkg.bin" | sed -n 's/^records: *//p')
  python3 - "$work/sim.json" "$records" "$2" "$3" "$1" <<'PY'
import json, sys
w = json.load(open(sys.argv[1]))["writing"]
wall, cpu = float(sys.argv[3]), float(sys.argv[4])
print(f'{sys.argv[5]:<10} {sys.argv[2]:>8} {w["seconds"]:9.2f} {w["wire_seconds"]:9.2f} {w["ratio"]:7.3f} '
      f'{100 * cpu / wall:6.2f} {w["program_reply_us"]:9.0f} {w["simulator_late_us"]:9.0f}')
PY
}

# cli LABEL [PROGRAMS [SIMULATOR OPTION]...]: one run of vornflash-cli from
# PROGRAMS (default: this checkout's) into this checkout's simulator.
cli() {
  local programs=${2:-$bin}
  "$bin/vornsim" --line-rate --erase-ms 200 --json "$work/sim.json" "${@:3}" >"$work/sim.out" &
  sim=$!
  for _ in $(seq 50); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$programs/vornflash-cli" --port "$(head -n 1 "$work/sim.out")" \
    --package "$work/pkg.bin" --yes --quiet
  kill "$sim"; wait "$sim" || true; sim=
  read -r wall user system <"$work/time"
  report "$1" "$wall" "$(python3 -c "print($user + $system)")"
}

# adapters LABEL: the run on the pseudo-terminal as it is, then behind an
# adapter holding the module's bytes for 16 ms and for 1 ms.
adapters() {
  cli "$1"
  cli "$1@16ms" "$bin" --adapter-latency-ms 16
  cli "$1@1ms" "$bin" --adapter-latency-ms 1
}

header() { printf '%-10s %8s %9s %9s %7s %6s %9s %9s\n' run records seconds wire ratio cpu% reply-us sim-late; }

# compare TREE [quick|full] [PAIRS]: alternating runs of the other build
# (label "other") and this one ("this"), the first of each pair taking
# turns, then each build's medians.
compare() {
  local tree=${1:?bench.sh compare TREE [quick|full] [PAIRS]} kind=${2:-quick} pairs=${3:-3}
  release "$tree"
  case "$kind" in
    quick) quickPackage ;;
    full) "$bin/vornpack" export-builtin "$work/pkg.bin" >/dev/null ;;
    *) echo "bench.sh compare: quick or full" >&2; exit 64 ;;
  esac
  header | tee "$work/rows"
  for pair in $(seq "$pairs"); do
    local order=(other this)
    [ $((pair % 2)) -eq 0 ] && order=(this other)
    for who in "${order[@]}"; do
      if [ "$who" = other ]; then cli other "$tree/build/release/bin"; else cli this; fi
    done
  done | tee -a "$work/rows"
  python3 - "$work/rows" "$tree" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1]).read().splitlines()[1:]]
for who, name in (("other", sys.argv[2]), ("this", "this checkout")):
    mine = [r for r in rows if r[0] == who]
    print(f"{who:<6} median ratio {statistics.median(float(r[4]) for r in mine):.3f}, "
          f"cpu {statistics.median(float(r[5]) for r in mine):.2f} % over {len(mine)} runs ({name})")
PY
}

window() {
  read -r wall cpu _ < <(QT_QPA_PLATFORM=offscreen "$bin/vornflash-walk" --package "$work/pkg.bin" \
    --json "$work/sim.json" "${@:2}")
  report "$1" "$wall" "$cpu"
}

# idlecpu PID: the process's processor share over 20 s, in per cent.
idlecpu() {
  local tick before after
  tick=$(getconf CLK_TCK)
  sleep 2
  before=$(awk '{print $14 + $15}' "/proc/$1/stat")
  sleep 20
  after=$(awk '{print $14 + $15}' "/proc/$1/stat")
  python3 -c "print(f'{100 * ($after - $before) / $tick / 20:.2f}')"
}

idle() {
  quickPackage
  "$bin/vornsim" --no-module >"$work/sim.out" &
  sim=$!
  for _ in $(seq 50); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
  "$bin/vornflash-cli" --port "$(head -n 1 "$work/sim.out")" --package "$work/pkg.bin" --repeat --only-if-newer \
    >/dev/null 2>&1 &
  local bench=$!
  echo "bench waiting for a module: $(idlecpu $bench) % CPU"
  kill -INT "$bench"; wait "$bench" || true
  kill "$sim"; wait "$sim" || true; sim=
  QT_QPA_PLATFORM=offscreen "$bin/vornflash" >/dev/null 2>&1 &
  local window=$!
  echo "window idle on its first page: $(idlecpu $window) % CPU"
  kill "$window"; wait "$window" || true
}

if [ "${runs[*]}" = idle ]; then idle; exit 0; fi
if [ "${runs[0]}" = compare ]; then compare "${runs[@]:1}"; exit 0; fi
header
for run in "${runs[@]}"; do
  case "$run" in
    quick) quickPackage; adapters quick ;;
    full) "$bin/vornpack" export-builtin "$work/pkg.bin" >/dev/null; adapters full ;;
    window) quickPackage; window window; window window+log --log ;;
    idle) idle ;;
    *) echo "bench.sh: quick, full, window, idle or compare TREE" >&2; exit 64 ;;
  esac
done
