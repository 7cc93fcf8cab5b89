#!/usr/bin/env bash
# Builds the programs and opens the wizard on a simulated module. Without a
# display it programs the simulated module through the command line instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh plain >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/plain/bin/vornflash ]; then
  exec build/plain/bin/vornflash --demo "$@"
fi
echo "No display: programming the simulated module from the command line."
exec build/plain/bin/vornflash-cli --demo --yes
