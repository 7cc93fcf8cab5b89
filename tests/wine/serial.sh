#!/usr/bin/env bash
# serial.sh SUITE.exe [ARGS...]: runs a Windows serial suite under wine with
# its COM ports on pseudo-terminals (tests/wine/pty_peer.py holds the far
# ends). COM7 is left as a terminal program may leave a port, XON/XOFF both
# ways and hardware flow on (stty ixon ixoff crtscts), its far end echoing;
# the far ends of COM8, COM10 and COM11 close when the suite makes the file
# close-COMn in the folder VORN_PEER_DIR names.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
peers=()
trap 'for p in "${peers[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT

# startPeer NAME ARGS...: a far end; sets `pts` to its terminal.
startPeer() {
  local name=$1
  shift
  python3 "$root/tests/wine/pty_peer.py" "$@" >"$work/$name.out" &
  peers+=($!)
  for _ in $(seq 50); do [ -s "$work/$name.out" ] && break; sleep 0.1; done
  pts=$(head -n 1 "$work/$name.out")
  [ -n "$pts" ] || { echo "serial.sh: no pseudo-terminal for $name" >&2; exit 1; }
}

links=()
startPeer echo --echo
stty -F "$pts" ixon ixoff crtscts
links+=(--com "7=$pts")
closing=()
for n in 8 10 11; do
  startPeer "com$n" --close-when "$work/close-COM$n"
  links+=(--com "$n=$pts")
  closing+=("COM$n")
done
export VORN_ECHO_PORT=COM7
export VORN_CLOSING_PORTS=$(IFS=,; echo "${closing[*]}")
export VORN_PEER_DIR="Z:${work//\//\\}"
"$root/scripts/wine.sh" "${links[@]}" "$@"
