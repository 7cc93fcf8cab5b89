#!/usr/bin/env bash
# pictures.sh: draws the window's pictures from their sources in resources/:
# the decoration at its design size and at twice it, for screens scaled to
# 150 % and more; and the program's icon (packaging/vornflash.svg) at the
# sizes desktops ask for where they take no SVG. The drawn pictures are committed; run it after changing a
# source (needs librsvg's rsvg-convert and the DejaVu fonts).
set -euo pipefail
cd "$(dirname "$0")/../resources"
rsvg-convert -w 424 -h 242 decoration.svg -o decoration.png
rsvg-convert -w 848 -h 484 decoration.svg -o decoration@2x.png
cd ../packaging
mkdir -p icons
for size in 16 32 48 256; do
  rsvg-convert -w "$size" -h "$size" vornflash.svg -o "icons/vornflash-$size.png"
done
