#!/usr/bin/env bash
# pictures.sh [--ends | bench]: draws the window's pictures from their sources in
# resources/: the decoration at its design size and at twice it, for screens
# scaled to 150 % and more; and the program's icon (packaging/vornflash.svg)
# at the sizes desktops ask for where they take no SVG. With --ends, also the
# README's pictures of the window at the end of a programmed, a failed and a
# broken-off run, in Polish and in English, at 100 % and 150 %
# (docs/end-KIND-LANGUAGE-SCALE.png), drawn by vornflash-pictures, built
# here into build/pictures. The drawn pictures are committed; run it after
# changing a source or what the window shows at a run's end (needs librsvg's
# rsvg-convert and the DejaVu fonts).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/resources"
rsvg-convert -w 424 -h 242 decoration.svg -o decoration.png
rsvg-convert -w 848 -h 484 decoration.svg -o decoration@2x.png
cd ../packaging
mkdir -p icons
for size in 16 32 48 256; do
  rsvg-convert -w "$size" -h "$size" vornflash.svg -o "icons/vornflash-$size.png"
done

# pictures.sh bench: the service bench's window in both languages
# (docs/bench-pl.png, docs/bench-en.png), drawn by the program built in
# build/plain against four simulated modules: one programmed, one being
# written at the line's pace, one failing, and an adapter not plugged in.
if [ "${1:-}" = bench ]; then
  cd "$root"
  bin=build/plain/bin
  [ -x "$bin/vornflash" ] || { echo "pictures.sh: build first (scripts/build.sh plain)" >&2; exit 69; }
  work=$(mktemp -d)
  sims=()
  trap 'kill "${sims[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
  # Written, a module answers with the package's version.
  "$bin/vornpack" export-builtin "$work/builtin.bin" >/dev/null
  for language in pl en; do
    ports=()
    for args in "--modules 3 --stay-ms 8000" "--modules 3 --line-rate" "--wrong-answer ones --wrong-answer-every 1"; do
      # shellcheck disable=SC2086
      "$bin/vornsim" $args --expect-package "$work/builtin.bin" >"$work/sim" 2>/dev/null &
      sims+=($!)
      until [ -s "$work/sim" ]; do sleep 0.05; done
      ports+=(--port "$(head -n 1 "$work/sim")")
      rm "$work/sim"
    done
    QT_QPA_PLATFORM=offscreen "$bin/vornflash" --bench --lang "$language" "${ports[@]}" \
      --port /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3P2X-if00-port0 --start --time-scale 10 \
      --report "$work/bench.jsonl" --screenshot "docs/bench-$language.png"
    kill "${sims[@]}" 2>/dev/null || true
    sims=()
  done
  exit 0
fi

[ "${1:-}" = "--ends" ] || exit 0

cd "$root"
cmake -S . -B build/pictures -G Ninja -DVORN_BENCH=ON -DVORN_BUILD_TESTS=OFF >/dev/null
cmake --build build/pictures --target vornflash-pictures -j 2
for kind in programmed failed broken; do
  for language in pl en; do
    for scale in 100 150; do
      QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$(awk -v s="$scale" 'BEGIN {print s / 100}') \
        build/pictures/bin/vornflash-pictures "$kind" "docs/end-$kind-$language-$scale.png" --lang "$language"
    done
  done
done
