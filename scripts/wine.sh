#!/usr/bin/env bash
# wine.sh [--com N=DEVICE]... PROGRAM.exe [ARGS...]: runs a Windows program
# of this project under wine and exits with its exit code.
#
# The wine prefix is the project's own, build/wine (made on first use, in
# seconds; VORN_WINEPREFIX names another). --com 5=/dev/pts/3 makes COM5 that
# device, for example the pseudo-terminal that vornsim prints; links to
# pseudo-terminals left from earlier runs are removed first. A COM port on a
# pseudo-terminal needs a test-only helper (tests/wine/tiocmget_shim.c, built
# here on demand and preloaded): wine gives up waiting for a port's events
# when it cannot read its modem lines, which a pseudo-terminal lacks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${VORN_WINEPREFIX:-$root/build/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}  # no Mono or Gecko prompts
# Qt's offscreen platform (window tests) finds no Windows fonts in a fresh
# prefix; wine hands WINEQT_* to the program as QT_*.
if [ -d /usr/share/fonts/truetype/dejavu ]; then
  export WINEQT_QPA_FONTDIR=${WINEQT_QPA_FONTDIR:-'Z:\usr\share\fonts\truetype\dejavu'}
fi

links=()
while [ $# -gt 0 ]; do
  case "$1" in
    --com)
      [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+=.+ ]] || { echo "wine.sh: --com N=DEVICE" >&2; exit 64; }
      links+=("$2"); shift 2 ;;
    --com=*) links+=("${1#--com=}"); shift ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: wine.sh [--com N=DEVICE]... PROGRAM.exe [ARGS...]" >&2; exit 64; }
command -v wine >/dev/null || { echo "wine.sh: wine is not installed (scripts/deps.sh windows)" >&2; exit 69; }

mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine.sh: making the wine prefix $WINEPREFIX" >&2
    wineboot -i >/dev/null 2>&1
    # Windows' dialog fonts are not there; without a stand-in wine draws
    # windows in a serif face that no Windows shows.
    for font in "MS Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "Segoe UI"; do
      wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /d "DejaVu Sans" /f >/dev/null 2>&1
    done
    wineserver -w
  fi
) 9>"$WINEPREFIX.lock"

if [ ${#links[@]} -gt 0 ]; then
  for old in "$WINEPREFIX"/dosdevices/com*; do
    [ -L "$old" ] && [[ "$(readlink "$old")" == /dev/pts/* ]] && rm -f "$old"
  done
  for link in "${links[@]}"; do
    n=${link%%=*}
    device=${link#*=}
    [ -e "$device" ] || { echo "wine.sh: no device $device" >&2; exit 66; }
    ln -sfn "$device" "$WINEPREFIX/dosdevices/com$n"
  done
  shim=$root/build/wine-shim/libvorn_tiocmget.so
  source=$root/tests/wine/tiocmget_shim.c
  if [ ! -f "$shim" ] || [ "$source" -nt "$shim" ]; then
    mkdir -p "$(dirname "$shim")"
    cc -O2 -shared -fPIC -o "$shim" "$source" -ldl
  fi
  export LD_PRELOAD=$shim${LD_PRELOAD:+:$LD_PRELOAD}
fi

# wine's server and its background services outlive the program; started
# from here, detached from this script's output, they do not hold a caller's
# pipe open after the program has ended.
wineserver -p10 </dev/null >/dev/null 2>&1 || true
wine cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
exec wine "$@"
