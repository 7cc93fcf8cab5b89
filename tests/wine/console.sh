#!/usr/bin/env bash
# The command line in a console of its own under wine, on a virtual
# display, as a Windows technician meets it: the console window closed at
# each phase of a run through COM5 (before the erase the run ends at once,
# broken off; once the erase has begun the module is finished; the report
# line and the log saved either way); a double-clicked program that says
# what it is, in the system's language, and waits for a key; and what the
# command line writes into a file or a pipe of a Polish console (code page
# 852), which cmd's type and PowerShell read in that code page, while the
# JSON report stays UTF-8. Needs build/plain (or the Linux programs' folder
# in VORN_LINUX_BIN) and build/windows; e2e.sh runs it.
set -euo pipefail
# shellcheck source=tests/wine/checks.sh
. "$(dirname "$0")/checks.sh"
peer=
# A wine prefix of the checks' own: each console window needs wine's desktop
# on the virtual display of its check, so none of an earlier program may
# linger (settle).
export VORN_WINEPREFIX=$work/prefix
settle() { WINEPREFIX=$VORN_WINEPREFIX wineserver -k >/dev/null 2>&1 || true; }
trap '[ -n "$peer" ] && kill "$peer" 2>/dev/null; settle; rm -rf "$work"' EXIT

"$linux/vornpack" export-builtin "$work/builtin.bin" >/dev/null

# closeAt NAME TEXT PEER CLI-OPTIONS...: a run of vornflash-cli.exe through
# COM5 in a console of its own, the console's window closed once it shows
# TEXT; PEER is "silent" (a line nothing answers) or the simulator's
# options. Waits for the run's report line; sets `line` to it, `ms` to how
# long after the close it came, `summary` to the simulator's file.
closeAt() {
  local name=$1 text=$2 peerOptions=$3 pts closed
  shift 3
  summary=$work/$name.json
  if [ "$peerOptions" = silent ]; then
    python3 -c 'import os, pty, time; m, s = pty.openpty(); print(os.ttyname(s), flush=True); time.sleep(120)' \
      >"$work/$name.peer" &
  else
    # shellcheck disable=SC2086
    "$linux/vornsim" --expect-package "$work/builtin.bin" --json "$summary" $peerOptions >"$work/$name.peer" &
  fi
  peer=$!
  for _ in $(seq 50); do [ -s "$work/$name.peer" ] && break; sleep 0.1; done
  pts=$(head -n 1 "$work/$name.peer")
  set +e
  xvfb-run -a -s "-screen 0 1024x768x24" "$wine" --com "5=$pts" "$windows/win32_console_probe.exe" "$text" close \
    "$(dosPath "$windows/vornflash-cli.exe")" --port COM5 --lang pl "$@" \
    --report "$(dosPath "$work/$name.jsonl")" --log "$(dosPath "$work/$name.log")" >"$work/$name.screen" 2>&1
  set -e
  closed=$(date +%s%N)
  for _ in $(seq 1200); do [ -s "$work/$name.jsonl" ] && break; sleep 0.1; done
  ms=$(( ($(date +%s%N) - closed) / 1000000 ))
  line=$(cat "$work/$name.jsonl" 2>/dev/null || true)
  sleep 0.5  # the simulator's summary is written once the program let go of the line
  kill "$peer" 2>/dev/null || true
  wait "$peer" 2>/dev/null || true
  peer=
  settle
}
result() { python3 -c 'import json, sys; print(json.loads(sys.argv[1])["result"])' "$1" 2>/dev/null || true; }
field() { python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' "$@" 2>/dev/null; }
logWhole() { head -n 1 "$1" | grep -q "^package: built-in" && grep -q "$2" "$1"; }

# Before the erase: looking for a module that does not answer.
closeAt identify "Identyfikacja" silent --yes
if [ "$(result "$line")" = "broken off" ] && [ "$ms" -lt 5000 ] && logWhole "$work/identify.log" "TX:"; then
  pass "console closed while the module was looked for: broken off ${ms} ms after, report line and log saved"
else
  fail "console closed while the module was looked for: \"$line\" after ${ms} ms"
  cat "$work/identify.screen" >&2
fi

# Before the erase: the question open.
closeAt question "[t/n]" ""
if [ "$(result "$line")" = "broken off" ] && [ "$ms" -lt 5000 ] && [ "$(field "$summary" 'd["frames"].get("erase", 0)')" = 0 ] &&
   logWhole "$work/question.log" "TX:"; then
  pass "console closed at the question: broken off ${ms} ms after, nothing erased, report line and log saved"
else
  fail "console closed at the question: \"$line\" after ${ms} ms"
  cat "$work/question.screen" >&2
fi

# Once the erase has begun: while it erases, and while it writes.
for phase in "erase|Czyszczenie pamięci|--erase-ms 6000" "write|%  |--line-rate"; do
  IFS='|' read -r name text options <<<"$phase"
  closeAt "$name" "$text" "$options" --yes
  if [ "$(result "$line")" = "programmed" ] && [ "$(field "$summary" 'd["image_equals_package"]')" = True ] &&
     logWhole "$work/$name.log" "resetBootVornIWejscieWAppli"; then
    pass "console closed while the module $( [ "$name" = erase ] && echo erased || echo was written): finished, the image equal, report line and log whole"
  else
    fail "console closed during the $name: \"$line\", image equal: $(field "$summary" 'd["image_equals_package"]')"
    cat "$work/$name.screen" >&2
  fi
done

# Double-clicked: alone in a console of its own, with no arguments. In the
# prefix's English and on a Polish system (wine takes the system's language
# from the locale it is given).
for language in en pl; do
  for program in vornflash-cli vornpack; do
    case "$language" in
      en) locale=C.UTF-8 press="Press any key to close this window." usage="$program --help" ;;
      # (ASCII: the probe's argument passes through a locale this machine may lack)
      pl) locale=pl_PL.UTF-8 press="dowolny klawisz, aby zamkn" usage="$program --help" ;;
    esac
    set +e
    LC_ALL=$locale xvfb-run -a -s "-screen 0 1024x768x24" "$wine" "$windows/win32_console_probe.exe" "$press" key       "$(dosPath "$windows/$program.exe")" >"$work/double-click.screen" 2>/dev/null
    code=$?
    set -e
    settle
    screen=$(tr -d '\r' <"$work/double-click.screen")
    if [ "$code" = 0 ] && grep -q "^$program " <<<"$screen" && grep -qF "$usage" <<<"$screen" &&
       grep -q "^exit 0$" <<<"$screen"; then
      pass "$program.exe double-clicked ($language): says what it is and how to start it, waits for a key, exit 0"
    else
      fail "$program.exe double-clicked ($language): probe exit $code"
      cat "$work/double-click.screen" >&2
    fi
  done
done

# Into a file and through a pipe on a Polish console: code page 852, as
# type, more and PowerShell read it; the report in UTF-8.
polish="$work/pakiet_żółć.bin"
cp "$work/builtin.bin" "$polish"
# The package's Polish name reaches cmd through the environment (wine's cmd
# reads a batch file in its own code page, whatever chcp says).
cat >"$work/redirect.bat" <<BAT
@chcp 852 >nul
@"$(dosPath "$windows/vornflash-cli.exe")" --fast-demo --yes --lang pl --package "%VORN_PACKAGE_NAME%" --report "$(dosPath "$work/redirect.jsonl")" > "$(dosPath "$work/redirect.txt")" 2>&1
@"$(dosPath "$windows/vornflash-cli.exe")" --lang pl --help | find "naraz" > "$(dosPath "$work/pipe.txt")"
BAT
VORN_PACKAGE_NAME=$(dosPath "$polish") LC_ALL=C.UTF-8 script -qec "'$wine' cmd /c '$(dosPath "$work/redirect.bat")'" \
  /dev/null >/dev/null 2>&1 || true
fileText=$(iconv -f CP852 -t UTF-8 "$work/redirect.txt" 2>/dev/null | tr -d '\r' || true)
pipeText=$(iconv -f CP852 -t UTF-8 "$work/pipe.txt" 2>/dev/null | tr -d '\r' || true)
reportFile=$(python3 -c 'import json, sys; print(json.loads(open(sys.argv[1], encoding="utf-8").read())["package"]["file"])' \
  "$work/redirect.jsonl" 2>/dev/null || true)
if grep -q "Podłącz przewód KRT do modułu" <<<"$fileText" && ! iconv -f UTF-8 -t UTF-8 "$work/redirect.txt" >/dev/null 2>&1 &&
   grep -q "port modułu; podany kilka razy: programowanie na każdym porcie naraz" <<<"$pipeText" &&
   [ "$reportFile" = "$(dosPath "$polish")" ]; then
  pass "on a Polish console a file and a pipe get code page 852 (\"Podłącz przewód KRT do modułu\"), the report UTF-8"
else
  fail "on a Polish console: the file reads \"$(tail -n 3 <<<"$fileText")\", the pipe \"$pipeText\", the report names \"$reportFile\""
fi

[ "$failures" -eq 0 ] || { echo "$failures console check(s) failed" >&2; exit 1; }
