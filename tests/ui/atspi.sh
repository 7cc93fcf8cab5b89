#!/usr/bin/env bash
# atspi.sh VORNFLASH: what a screen reader is told of the window, in each
# language, read through AT-SPI (tests/ui/atspi_names.py) on a session bus
# of its own on a virtual display under openbox.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${VORN_ATSPI_INNER:-}" ]; then
  export VORN_ATSPI_INNER=1
  exec "$here/openbox.sh" dbus-run-session -- "$0" "$@"
fi
# Qt speaks AT-SPI only where it is asked for; a desktop's screen reader
# asks through the session bus, here the variable does.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
status=0
for language in pl en; do
  /usr/bin/python3 "$here/atspi_names.py" "$1" "$language" || status=1
done
exit $status
