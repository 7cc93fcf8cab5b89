#!/usr/bin/env bash
# Builds the programs and describes the built-in firmware package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh plain >/dev/null
build/plain/bin/vornpack export-builtin build/plain/builtin.bin
exec build/plain/bin/vornpack info build/plain/builtin.bin
