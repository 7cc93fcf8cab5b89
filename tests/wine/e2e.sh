#!/usr/bin/env bash
# The Windows programs under wine against this machine's simulator and
# package tool: vornpack.exe judges packages exactly as the Linux build
# does, vornflash-cli.exe programs a simulated module through COM5 (the
# image equal, every frame at its line setting, exit 0) from a package whose
# name has Polish letters, and a port that does not exist gives exit 4 with
# the system's reason; the demonstration runs with no port at all, window
# and command line; text reaches a pipe as UTF-8; signed packages are judged
# as on Linux and only a trusted key's is written; the unpacked zip's window
# starts, its vornpack.exe checks signatures and its question boxes' buttons
# read in Polish; the service bench's window programs through COM5 too.
# Needs build/plain (or the
# Linux programs' folder in VORN_LINUX_BIN) and build/windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
linux=${VORN_LINUX_BIN:-$root/build/plain/bin}
windows=$root/build/windows/bin
wine=$root/scripts/wine.sh
work=$(mktemp -d)
sim=
# The machine's folder of trusted keys, which trusts for every program and
# every user of the prefix: taken away again whatever happens here.
machineKeys="${VORN_WINEPREFIX:-$root/build/wine}/drive_c/ProgramData/VornFlash"
trap '[ -n "$sim" ] && kill "$sim" 2>/dev/null; rm -rf "$work" "$machineKeys"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
dosPath() { local p=${1//\//\\}; echo "Z:$p"; }

# onCom5 SUMMARY OUTPUT COMMAND...: runs a Windows program under wine with
# COM5 linked to a simulated module that expects the Polish-named package
# (and takes the options in simOptions); the simulator's summary goes to
# SUMMARY, the program's output to OUTPUT. The port is left as a terminal
# program may leave one, XON/XOFF both ways and hardware flow on: the
# program must make the line it needs. Sets `code` to the program's exit
# code and `seconds` to how long it ran.
simOptions=()
onCom5() {
  local summary=$1 output=$2 pts started
  shift 2
  "$linux/vornsim" --expect-package "$polish" --json "$summary" "${simOptions[@]}" >"$work/sim.out" &
  sim=$!
  for _ in $(seq 50); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
  pts=$(head -n 1 "$work/sim.out")
  stty -F "$pts" ixon ixoff crtscts
  started=$(date +%s%N)
  set +e
  "$wine" --com "5=$pts" "$@" >"$output" 2>&1
  code=$?
  set -e
  seconds=$(( ($(date +%s%N) - started) / 1000000000 ))
  kill "$sim" 2>/dev/null || true
  wait "$sim" || true
  sim=
}

# Packages: the built-in one, a small one under a Polish name, and that one
# with one byte of a record changed.
"$linux/vornpack" export-builtin "$work/builtin.bin" >/dev/null
head -c 6000 /dev/urandom >"$work/image.bin"
polish="$work/pakiet_źdźbło_żółć.bin"
"$linux/vornpack" build --version 1.07 --stamp 1767225600 --devtype 4 --image "$work/image.bin" -o "$polish" >/dev/null
cp "$polish" "$work/damaged.bin"
printf '\x5a' | dd of="$work/damaged.bin" bs=1 seek=200 conv=notrunc status=none

for package in "$work/builtin.bin" "$polish" "$work/damaged.bin"; do
  set +e
  expected=$("$linux/vornpack" info "$package" 2>&1)
  expectedCode=$?
  got=$("$wine" "$windows/vornpack.exe" info "$(dosPath "$package")" 2>&1 | tr -d '\r')
  gotCode=${PIPESTATUS[0]}
  set -e
  # The same report but for the file's name, which Windows writes its own way.
  expected=${expected//"$package"/FILE}
  got=${got//"$(dosPath "$package")"/FILE}
  name=$(basename "$package")
  if [ "$expectedCode" = "$gotCode" ] && [ "$expected" = "$got" ]; then
    pass "vornpack.exe info $name: exit $gotCode, the same report as on Linux"
  else
    fail "vornpack.exe info $name: exit $gotCode (Linux $expectedCode)"
    diff <(echo "$expected") <(echo "$got") >&2 || true
  fi
done

# The package's Polish name, to a pipe: the very UTF-8 it was given as.
got=$("$wine" "$windows/vornpack.exe" info "$(dosPath "$polish")" 2>&1 | tr -d '\r' | sed -n 's/^file: *//p')
if [ "$got" = "$(dosPath "$polish")" ]; then
  pass "vornpack.exe info to a pipe names the package as given: $got"
else
  fail "vornpack.exe info to a pipe names the package \"$got\", not \"$(dosPath "$polish")\""
fi

# Signed packages, with keys and signatures the real minisign makes here:
# vornpack.exe tells and judges each as the Linux build does, with the key
# given, from the machine's ProgramData folder, and (below) from
# trusted-keys beside the unpacked zip's programs.
minisign() { command minisign "$@" </dev/null >/dev/null; }
minisign -G -W -p "$work/maker.pub" -s "$work/maker.key"
minisign -G -W -p "$work/other.pub" -s "$work/other.key"
signed="$work/podpisany_żółć.bin"
cp "$polish" "$signed"
minisign -S -s "$work/maker.key" -m "$signed" -t "maker build 7"
minisign -S -l -s "$work/maker.key" -m "$signed" -x "$signed.legacy" -t "maker legacy"
sed 's/maker build 7/maker build 8/' "$signed.minisig" >"$work/comment.minisig"
for options in "--trusted-key maker.pub" "--trusted-key maker.pub --signature $(basename "$signed").legacy" \
               "--trusted-key maker.pub --signature comment.minisig" "--trusted-key other.pub" "" \
               "--trusted-key maker.pub --signature none.minisig"; do
  for command in info verify; do
    linuxArgs=() windowsArgs=()
    for word in $options; do
      case "$word" in --*) linuxArgs+=("$word") windowsArgs+=("$word") ;;
                      *) linuxArgs+=("$work/$word") windowsArgs+=("$(dosPath "$work/$word")") ;; esac
    done
    set +e
    expected=$("$linux/vornpack" "$command" "$signed" "${linuxArgs[@]}" 2>&1)
    expectedCode=$?
    got=$("$wine" "$windows/vornpack.exe" "$command" "$(dosPath "$signed")" "${windowsArgs[@]}" 2>&1 | tr -d '\r')
    gotCode=${PIPESTATUS[0]}
    set -e
    # The files' names aside, which Windows writes its own way.
    expected=${expected//"$work/"/WORK/}
    got=${got//"$(dosPath "$work")\\"/WORK/}
    # info tells the signature; verify is silent unless it refuses.
    told=$(grep -m1 -o 'signature.*' <<<"$got" || true)
    if [ "$expectedCode" = "$gotCode" ] && [ "$expected" = "$got" ] && { [ "$command" = verify ] || [ -n "$told" ]; }; then
      pass "vornpack.exe $command ${options:-with no key}: exit $gotCode${told:+, $told}"
    else
      fail "vornpack.exe $command ${options:-with no key}: exit $gotCode (Linux $expectedCode)"
      diff <(echo "$expected") <(echo "$got") >&2 || true
    fi
  done
done
mkdir -p "$machineKeys/trusted-keys"
cp "$work/maker.pub" "$machineKeys/trusted-keys/"
set +e
"$wine" "$windows/vornpack.exe" verify "$(dosPath "$signed")" >/dev/null 2>&1
signedCode=$?
"$wine" "$windows/vornpack.exe" verify "$(dosPath "$polish")" --signature "$(dosPath "$work/comment.minisig")" \
  >/dev/null 2>&1
changedCode=$?
set -e
rm -rf "$machineKeys"
if [ "$signedCode" = 0 ] && [ "$changedCode" = 1 ]; then
  pass "a key in ProgramData\\VornFlash\\trusted-keys: its signature verified, a changed trusted comment refused"
else
  fail "a key in ProgramData\\VornFlash\\trusted-keys: exit $signedCode for its signature, $changedCode for a changed one"
fi

# The demonstration: the module simulated inside the program, no port.
set +e
# Polish, the system's own texts, whatever the language of the wine prefix.
"$wine" "$windows/vornflash-cli.exe" --fast-demo --yes --lang pl >"$work/demo.out" 2>&1
code=$?
set -e
if [ "$code" = 0 ] && grep -q "Podłącz przewód KRT do modułu" "$work/demo.out" && ! grep -q $'\x1b' "$work/demo.out"; then
  pass "vornflash-cli.exe --fast-demo --yes: exit 0, ended at \"Podłącz przewód KRT do modułu\" in UTF-8"
else
  fail "vornflash-cli.exe --fast-demo --yes: exit $code"
  cat "$work/demo.out" >&2
fi

# A whole run through COM5 against the simulator on a pseudo-terminal.
onCom5 "$work/sim.json" "$work/cli.out" "$windows/vornflash-cli.exe" --port COM5 --package "$(dosPath "$polish")" \
  --yes --quiet --log "$(dosPath "$work/run.log")"
if [ "$code" = 0 ] && grep -q '"image_equals_package": true' "$work/sim.json" &&
   grep -q '"wrong_line_setting": 0' "$work/sim.json" && grep -q '"restarts": 1' "$work/sim.json" &&
   [ -s "$work/run.log" ]; then
  pass "vornflash-cli.exe through COM5: exit 0, the image equal, every frame at its line setting, the log saved"
else
  fail "vornflash-cli.exe through COM5: exit $code"
  cat "$work/cli.out" "$work/sim.json" >&2 || true
fi

# Under a trusted key through COM5: the package it did not sign is refused
# before a frame goes out (exit 5, the simulator heard nothing), the one it
# signed is written and said to be verified.
noFrames() { python3 -c 'import json, sys; sys.exit(1 if json.load(open(sys.argv[1]))["frames"] else 0)' "$1"; }
onCom5 "$work/unsigned.json" "$work/unsigned.out" "$windows/vornflash-cli.exe" --port COM5 --lang pl --yes \
  --package "$(dosPath "$polish")" --trusted-key "$(dosPath "$work/maker.pub")"
if [ "$code" = 5 ] && grep -q "brak podpisu" "$work/unsigned.out" && noFrames "$work/unsigned.json"; then
  pass "vornflash-cli.exe under a trusted key, a package without its signature: exit 5, no frame sent"
else
  fail "vornflash-cli.exe under a trusted key, a package without its signature: exit $code"
  cat "$work/unsigned.out" "$work/unsigned.json" >&2 || true
fi
onCom5 "$work/signed.json" "$work/signed.out" "$windows/vornflash-cli.exe" --port COM5 --lang pl --yes \
  --package "$(dosPath "$signed")" --trusted-key "$(dosPath "$work/maker.pub")"
if [ "$code" = 0 ] && grep -q "podpis sprawdzony: klucz .*„maker build 7”" "$work/signed.out" &&
   grep -q '"image_equals_package": true' "$work/signed.json"; then
  pass "vornflash-cli.exe under a trusted key, the package it signed: exit 0, verified, the image equal"
else
  fail "vornflash-cli.exe under a trusted key, the package it signed: exit $code"
  cat "$work/signed.out" "$work/signed.json" >&2 || true
fi

# The module's end of the line closed in the middle of writing, as when the
# adapter is pulled: the run ends with exit 1 within 15 s (wine's start
# included), the log saying the device has gone.
simOptions=(--die-after-records 20)
onCom5 "$work/die.json" "$work/die.out" "$windows/vornflash-cli.exe" --port COM5 --package "$(dosPath "$polish")" \
  --yes --quiet --log "$(dosPath "$work/die.log")"
simOptions=()
if [ "$code" = 1 ] && [ "$seconds" -lt 15 ] && grep -q "COM5: the device is gone" "$work/die.log"; then
  pass "vornflash-cli.exe with the line gone while writing: exit 1 after ${seconds} s, the device gone"
else
  fail "vornflash-cli.exe with the line gone while writing: exit $code after ${seconds} s"
  cat "$work/die.out" >&2
  tail -n 20 "$work/die.log" >&2 || true
fi

# The window, clicked through as an operator would, through COM5.
if [ -x "$windows/vornflash.exe" ]; then
  WINEQT_QPA_PLATFORM=offscreen onCom5 "$work/window.json" "$work/walk.out" "$windows/vornflash-walk.exe" \
    --package "$(dosPath "$polish")" --port COM5
  if [ "$code" = 0 ] && grep -q "Podłącz przewód KRT do modułu" "$work/walk.out" &&
     grep -q '"image_equals_package": true' "$work/window.json" && grep -q '"wrong_line_setting": 0' "$work/window.json"; then
    pass "vornflash.exe's window through COM5: the image equal, ended at \"Podłącz przewód KRT do modułu\" lit"
  else
    fail "vornflash.exe's window through COM5: exit $code"
    cat "$work/walk.out" "$work/window.json" >&2 || true
  fi
  # The service bench's window through COM5: its tile runs vornflash-cli.exe
  # on the port, programs the module, and the report has the tile's line.
  simOptions=(--modules 1 --stay-ms 20000)
  WINEQT_QPA_PLATFORM=offscreen onCom5 "$work/bench.json" "$work/bench.out" "$windows/vornflash.exe" --bench \
    --package "$(dosPath "$polish")" --port COM5 --start --report "$(dosPath "$work/bench.jsonl")" \
    --screenshot "$(dosPath "$work/bench.png")"
  simOptions=()
  if [ "$code" = 0 ] && grep -q '"image_equals_package": true' "$work/bench.json" &&
     grep -q '"result":"programmed"' "$work/bench.jsonl" && grep -q '"tile":1' "$work/bench.jsonl"; then
    pass "vornflash.exe --bench through COM5: the tile's run programmed the module, the report has its line"
  else
    fail "vornflash.exe --bench through COM5: exit $code"
    cat "$work/bench.out" "$work/bench.json" "$work/bench.jsonl" >&2 || true
  fi
  # The window's demonstration clicked through: the module simulated inside
  # the program ends with the package in its memory.
  set +e
  WINEQT_QPA_PLATFORM=offscreen "$wine" "$windows/vornflash-walk.exe" --package "$(dosPath "$polish")" --demo \
    >"$work/walk-demo.out" 2>&1
  code=$?
  set -e
  if [ "$code" = 0 ] && grep -q "the simulated module's memory equals the package" "$work/walk-demo.out" &&
     grep -q "Podłącz przewód KRT do modułu" "$work/walk-demo.out"; then
    pass "vornflash.exe's window with --demo: the simulated module programmed, its memory equal to the package"
  else
    fail "vornflash.exe's window with --demo: exit $code"
    cat "$work/walk-demo.out" >&2
  fi
  # The window program's help, into a pipe.
  set +e
  out=$("$wine" "$windows/vornflash.exe" --help 2>&1 | tr -d '\r')
  code=${PIPESTATUS[0]}
  set -e
  if [ "$code" = 0 ] && grep -q "^usage: vornflash " <<<"$out" && grep -q "K=FILE   trusts this minisign public key" <<<"$out"; then
    pass "vornflash.exe --help: exit 0, the usage in the pipe"
  else
    fail "vornflash.exe --help: exit $code: $out"
  fi

  # The technicians' zip, unpacked into an empty folder: the window starts
  # on a (virtual) display with the windows platform plugin, no DLL missing.
  "$root/scripts/package.sh" windows >/dev/null
  mkdir "$work/unzipped"
  (cd "$work/unzipped" && unzip -q "$root"/build/package/vornflash-*-windows-x64.zip)
  exe=$(ls "$work"/unzipped/*/vornflash.exe)
  set +e
  xvfb-run -a -s "-screen 0 1280x1024x24" "$wine" "$exe" --screenshot "$(dosPath "$work/zip.png")" >"$work/zip.out" 2>&1
  code=$?
  set -e
  if [ "$code" = 0 ] && [ -s "$work/zip.png" ]; then
    pass "the zip's vornflash.exe starts from an empty folder and draws its window"
  else
    fail "the zip's vornflash.exe: exit $code"
    cat "$work/zip.out" >&2
  fi
  # The zip's vornpack.exe checks signatures with the DLLs the zip carries,
  # trusting a key in trusted-keys beside it (as a company's zip would).
  mkdir "$(dirname "$exe")/trusted-keys"
  cp "$work/maker.pub" "$(dirname "$exe")/trusted-keys/"
  set +e
  out=$("$wine" "$(dirname "$exe")/vornpack.exe" verify "$(dosPath "$signed")" 2>&1 | tr -d '\r')
  signedCode=${PIPESTATUS[0]}
  refusal=$("$wine" "$(dirname "$exe")/vornpack.exe" verify "$(dosPath "$polish")" 2>&1 | tr -d '\r')
  unsignedCode=${PIPESTATUS[0]}
  set -e
  if [ "$signedCode" = 0 ] && [ -z "$out" ] && [ "$unsignedCode" = 1 ] && grep -q "no signature" <<<"$refusal"; then
    pass "the zip's vornpack.exe with a key in trusted-keys beside it: signed verified, unsigned refused"
  else
    fail "the zip's vornpack.exe with a key beside it: exit $signedCode signed, $unsignedCode unsigned: $out $refusal"
  fi
  # Its question boxes' standard buttons in Polish, from the zip's own
  # translations/ (and in English without them: the probe can tell).
  for layout in zip bare; do
    probe=$(dirname "$exe")/win32_buttons_probe.exe
    expected="Tak Nie Anuluj"
    if [ "$layout" = bare ]; then
      mkdir -p "$work/bare" && cp "$(dirname "$exe")"/*.dll "$work/bare/" && cp -r "$(dirname "$exe")/platforms" "$work/bare/"
      probe=$work/bare/win32_buttons_probe.exe
      expected="Yes No Cancel"
    fi
    cp "$windows/win32_buttons_probe.exe" "$probe"
    set +e
    got=$(xvfb-run -a -s "-screen 0 640x480x24" "$wine" "$probe" 2>"$work/probe.err" | tr -d '\r')
    code=$?
    set -e
    if [ "$code" = 0 ] && [ "$got" = "$expected" ]; then
      pass "standard buttons ($layout folder): $got"
    else
      fail "standard buttons ($layout folder): exit $code, \"$got\", not \"$expected\""
      cat "$work/probe.err" >&2
    fi
  done
  # The installer, the notices and the signatures of what package.sh made.
  "$root/tests/wine/installer.sh" || failures=$((failures + 1))
else
  echo "not tried: the window and the installer (no Qt for Windows; scripts/qt-windows.sh makes it)"
fi

# Ctrl-C (wine turns SIGINT into the console's Ctrl+C) while a silent module
# is being looked for: broken off before the erase within a second, exit 3.
python3 -c 'import os, pty, time; m, s = pty.openpty(); print(os.ttyname(s), flush=True); time.sleep(60)' \
  >"$work/silent.out" &
silent=$!
for _ in $(seq 50); do [ -s "$work/silent.out" ] && break; sleep 0.1; done
"$wine" --com "6=$(head -n 1 "$work/silent.out")" "$windows/vornflash-cli.exe" --port COM6 --yes --lang pl >"$work/ctrlc.out" 2>&1 &
cli=$!
for _ in $(seq 100); do grep -q "Identyfikacja" "$work/ctrlc.out" && break; sleep 0.1; done
sleep 1
interrupted=$(date +%s%N)
pkill -INT -f "vornflash-cli.exe --port COM6" || true
set +e
wait "$cli"
code=$?
set -e
ms=$(( ($(date +%s%N) - interrupted) / 1000000 ))
kill "$silent" 2>/dev/null || true
if [ "$code" = 3 ] && grep -q "Przerwano" "$work/ctrlc.out" && [ "$ms" -le 1000 ]; then
  pass "vornflash-cli.exe and Ctrl+C before the erase: exit 3 after ${ms} ms, broken off"
else
  fail "vornflash-cli.exe and Ctrl+C: exit $code after ${ms} ms"
  cat "$work/ctrlc.out" >&2
fi

# Ctrl-C to a run on two ports (COM5 and COM6) while both write: each
# port's run hears it from its parent and breaks off; both logs and both
# report lines are saved.
for n in 5 6; do
  "$linux/vornsim" --expect-package "$polish" --erase-ms 400 --line-rate >"$work/sim$n.out" &
  eval "sim$n=\$!"
done
for _ in $(seq 50); do [ -s "$work/sim5.out" ] && [ -s "$work/sim6.out" ] && break; sleep 0.1; done
"$wine" --com "5=$(head -n 1 "$work/sim5.out")" --com "6=$(head -n 1 "$work/sim6.out")" \
  "$windows/vornflash-cli.exe" --port COM5 --port COM6 --yes --lang pl --package "$(dosPath "$polish")" \
  --report "$(dosPath "$work/ports.jsonl")" --log "$(dosPath "$work/ports.txt")" >"$work/ports.out" 2>&1 &
cli=$!
for _ in $(seq 300); do
  grep -qs "COM5: Czyszczenie" "$work/ports.out" && grep -qs "COM6: Czyszczenie" "$work/ports.out" && break
  sleep 0.1
done
pkill -INT -f "vornflash-cli.exe --port COM5 --port COM6" || true
set +e
wait "$cli"
code=$?
set -e
kill "$sim5" "$sim6" 2>/dev/null || true
broken=$(grep -c '"result":"broken off"' "$work/ports.jsonl" 2>/dev/null || true)
if [ "$code" = 3 ] && [ "$broken" = 2 ] && [ -s "$work/ports-COM5.txt" ] && [ -s "$work/ports-COM6.txt" ]; then
  pass "vornflash-cli.exe on COM5 and COM6 and Ctrl+C while writing: exit 3, both broken off, both logs saved"
else
  fail "vornflash-cli.exe on two ports and Ctrl+C: exit $code, $broken report line(s) broken off"
  cat "$work/ports.out" >&2
fi

# A port with nothing behind it.
set +e
out=$("$wine" "$windows/vornflash-cli.exe" --port COM9 --yes 2>&1 | tr -d '\r')
code=${PIPESTATUS[0]}
set -e
if [ "$code" = 4 ] && grep -q "cannot open COM9: ." <<<"$out"; then
  pass "vornflash-cli.exe --port COM9: exit 4, $(grep 'cannot open' <<<"$out")"
else
  fail "vornflash-cli.exe --port COM9: exit $code: $out"
fi

# The command line in a console of its own: closed at each phase of a run,
# double-clicked.
"$root/tests/wine/console.sh" || failures=$((failures + 1))

[ "$failures" -eq 0 ] || { echo "$failures Windows end-to-end check(s) failed" >&2; exit 1; }
