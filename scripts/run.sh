#!/usr/bin/env bash
# Builds the programs and programs a simulated module with the built-in
# package through the command-line front end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh plain >/dev/null
exec build/plain/bin/vornflash-cli --demo --yes "$@"
