#!/usr/bin/env bash
# scaling.sh VORNFLASH: the program started at 100, 150 and 200 % (the
# desktop's Xft.dpi) on a 1366x768 and a 1920x1080 screen under openbox, and
# where its window and log window land read from the X server as any other
# client reads them: inside the available area with the title bar on the
# screen, at the designed place wherever that fits, the system's scale kept
# wherever the window fits at it and lowered just enough where it does not.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$1

# screen     dpi  scale  window        log window
cases=(
  "1366x768  96   1      321,197       moved"
  "1366x768  144  1.5    moved         moved"
  "1366x768  192  1.5    moved         moved"
  "1920x1080 96   1      321,197       87,144"
  "1920x1080 144  1.5    321,197       moved"
  "1920x1080 192  2      moved         moved"
)

if [ -z "${VORN_SCALING_SCREEN:-}" ]; then
  status=0
  for screen in 1366x768 1920x1080; do
    VORN_SCALING_SCREEN=$screen VORN_SCREEN=$screen "$here/openbox.sh" "$0" "$program" || status=1
  done
  exit $status
fi

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# x y width height of a window's outer rectangle, frame included, and its
# inner height, once the window manager has framed it and it stays put
# inside the work area (a slow build may show it where the window manager
# put it first, for a while, before the program moves it); after 20 s, where
# it is.
outer() {
  local id=$1 last="" now="" info extents
  for _ in $(seq 1 200); do
    info=$(xwininfo -id "$id" 2>/dev/null) || true
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9]*, [0-9]*, [0-9]*, [0-9]*$' || true)
    if [ -n "$extents" ] && grep -q 'IsViewable' <<<"$info"; then
      now=$(awk -v e="$extents" '
        /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /^ *Width:/ {w=$2} /^ *Height:/ {h=$2}
        END {split(e, f, ", "); print x-f[1], y-f[3], w+f[1]+f[2], h+f[3]+f[4], h}' <<<"$info")
      [ "$now" = "$last" ] && inside "$now" "$area" && { echo "$now"; return; }
      last=$now
    fi
    sleep 0.1
  done
  echo "$last"
}

# The rectangle lies inside the area, its top (the title bar) too.
inside() {
  awk -v r="$1" -v a="$2" 'BEGIN {split(r, g, " "); split(a, w, " ");
    exit !(g[1] >= w[1] && g[2] >= w[2] && g[1] + g[3] <= w[1] + w[3] && g[2] + g[4] <= w[2] + w[4])}'
}

# Placed as the case says: at the designed place (device pixels are Qt's
# scaled ones times the scale, give or take the rounding of each and of the
# frame's share), or moved just far enough to come inside: touching the
# area's right or bottom edge.
placed() {
  awk -v r="$1" -v a="$2" -v want="$3" -v s="$4" 'BEGIN {split(r, g, " "); split(a, w, " ");
    slack = s == 1 ? 0 : 2
    if (want == "moved") {
      dr = w[1] + w[3] - g[1] - g[3]; db = w[2] + w[4] - g[2] - g[4]
      exit !((dr >= 0 && dr <= slack) || (db >= 0 && db <= slack))
    }
    split(want, p, ",")
    dx = g[1] - p[1] * s; dy = g[2] - p[2] * s
    exit !(dx * dx <= slack * slack && dy * dy <= slack * slack)}'
}

export QT_QPA_PLATFORM=xcb
read -r -a workarea <<<"$(xprop -root _NET_WORKAREA | grep -o '[0-9]*, [0-9]*, [0-9]*, [0-9]*' | head -1 | tr -d ,)"
area="${workarea[*]}"
for c in "${cases[@]}"; do
  read -r screen dpi scale window logwindow <<<"$c"
  [ "$screen" = "$VORN_SCALING_SCREEN" ] || continue
  what="$screen at $dpi dpi"
  # The desktop's scale, as a desktop's settings put it for every program.
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi"
  "$program" --lang en >/dev/null 2>&1 &
  pid=$!
  main=""
  for _ in $(seq 1 100); do
    main=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1) && [ -n "$main" ] && break
    sleep 0.1
  done
  if [ -z "$main" ]; then
    fail "$what: no window"
    kill "$pid" 2>/dev/null || true
    continue
  fi
  read -r x y w h inner <<<"$(outer "$main")"
  echo "$what: window ${w}x${h}+${x}+${y} in the area $area"
  inside "$x $y $w $h" "$area" || fail "$what: the window ${w}x${h}+${x}+${y} is not inside the area $area"
  awk -v h="$inner" -v s="$scale" 'BEGIN {d = h - 489 * s; exit !(d * d <= 1)}' ||
    fail "$what: the window is $inner pixels high, not 489 at the scale $scale"
  placed "$x $y $w $h" "$area" "$window" "$scale" || fail "$what: the window ${w}x${h}+${x}+${y} is not at $window"

  # The log window, opened from the keyboard.
  xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers ctrl+shift+l
  log=""
  for _ in $(seq 1 50); do
    log=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$main" | head -1) && [ -n "$log" ] && break
    sleep 0.1
  done
  if [ -z "$log" ]; then
    fail "$what: Ctrl+Shift+L opened no log window"
  else
    read -r x y w h inner <<<"$(outer "$log")"
    echo "$what: log window ${w}x${h}+${x}+${y}"
    inside "$x $y $w $h" "$area" || fail "$what: the log window ${w}x${h}+${x}+${y} is not inside the area $area"
    placed "$x $y $w $h" "$area" "$logwindow" "$scale" ||
      fail "$what: the log window ${w}x${h}+${x}+${y} is not at $logwindow"
    if [ "$logwindow" != moved ] && [ "$scale" = 1 ]; then
      [ "$w $h" = "870 640" ] || fail "$what: the log window is ${w}x${h}, not 870x640"
    fi
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
exit $failed
