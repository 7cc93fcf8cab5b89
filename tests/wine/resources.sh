#!/usr/bin/env bash
# resources.sh VERSION PROGRAM.exe...: each Windows program carries what
# Explorer, the task bar and Properties show: an icon in the usual sizes,
# version information naming the product and VERSION, and a manifest asking
# for per-monitor DPI awareness, the common controls 6 and UTF-8 as the
# process's code page; the command-line programs an icon other than the
# window's. Read from the files with icoutils; runs no program.
set -euo pipefail
version=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for exe in "$@"; do
  name=$(basename "$exe")
  before=$failures
  if wrestool -x -t 14 "$exe" -o "$work/icon.ico" 2>/dev/null && [ -s "$work/icon.ico" ]; then
    sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
    for size in 16 32 48 256; do
      [[ " $sizes" == *" $size "* ]] || fail "$name: no ${size}x${size} icon (it has: $sizes)"
    done
  else
    fail "$name: no icon"
  fi
  [ -s "$work/icon.ico" ] && cp "$work/icon.ico" "$work/$name.ico"
  rm -f "$work/icon.ico"

  # The strings of the version information, in UTF-16: without the zero bytes
  # each name runs into its value.
  strings=$(wrestool -x --raw -t 16 "$exe" 2>/dev/null | tr -d '\000' || true)
  for expected in "ProductNameVornFlash" "ProductVersion$version" "FileVersion$version" "FileDescriptionVornFlash" \
                  "OriginalFilename$name"; do
    grep -aq "$expected" <<<"$strings" || fail "$name: the version information lacks $expected"
  done

  manifest=$(wrestool -x --raw -t 24 "$exe" 2>/dev/null || true)
  for expected in ">PerMonitorV2<" ">UTF-8</activeCodePage>" 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'; do
    grep -q "$expected" <<<"$manifest" || fail "$name: the manifest lacks $expected"
  done
  [ "$failures" -eq "$before" ] && echo "ok: $name carries its icon, version $version and manifest"
done
# A command-line program is told from the window in Explorer by its icon.
if [ -f "$work/vornflash.exe.ico" ]; then
  for ico in "$work"/*.ico; do
    [ "$(basename "$ico")" = vornflash.exe.ico ] && continue
    if cmp -s "$ico" "$work/vornflash.exe.ico"; then
      fail "$(basename "$ico" .ico) has the window's icon"
    else
      echo "ok: $(basename "$ico" .ico) has an icon of its own, not the window's"
    fi
  done
fi
[ "$failures" -eq 0 ]
