# Sourced by the Windows checks beside it: where the programs are, a work
# folder removed at the end, and how a check reports.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
linux=${VORN_LINUX_BIN:-$root/build/plain/bin}
windows=$root/build/windows/bin
wine=$root/scripts/wine.sh
work=$(mktemp -d)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
dosPath() { local p=${1//\//\\}; echo "Z:$p"; }
