#!/usr/bin/env bash
# pictures.sh: draws the window's pictures from their sources in resources/:
# the decoration at its design size and at twice it, for screens scaled to
# 150 % and more. The drawn pictures are committed; run it after changing a
# source (needs librsvg's rsvg-convert and the DejaVu fonts).
set -euo pipefail
cd "$(dirname "$0")/../resources"
rsvg-convert -w 424 -h 242 decoration.svg -o decoration.png
rsvg-convert -w 848 -h 484 decoration.svg -o decoration@2x.png
