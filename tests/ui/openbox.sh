#!/usr/bin/env bash
# openbox.sh COMMAND [ARGS...]: runs COMMAND on a virtual display of its own
# (Xvfb) under a real window manager (openbox), where windows get frames,
# are placed and take the keyboard as on a technician's desktop; exits with
# COMMAND's exit code. VORN_SCREEN gives the screen's size (1280x1024).
set -euo pipefail
if [ -z "${VORN_OPENBOX_INNER:-}" ]; then
  export VORN_OPENBOX_INNER=1
  exec xvfb-run -a -s "-screen 0 ${VORN_SCREEN:-1280x1024}x24" "$0" "$@"
fi
unset VORN_OPENBOX_INNER
export QT_QPA_PLATFORM=xcb
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
# openbox announces itself on the root window once it manages windows, and
# publishes the work area a moment later; a program started in between
# would place its windows on a screen with no work area yet.
ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    xprop -root _NET_WORKAREA 2>/dev/null | grep -Eq '[0-9]+, [0-9]+, [0-9]+, [0-9]+'
}
for _ in $(seq 1 200); do
  ready && break
  sleep 0.05
done
ready || { echo "openbox.sh: openbox did not start (no work area on the root window)" >&2; exit 1; }
"$@"
