#!/usr/bin/env bash
# The front ends (the command line, the window and its program, the walk, the bench) reach the engine
# and the package through the facade alone: a header of engine/ or package/
# other than TFlashRun.h and what it includes itself, named in a front end,
# fails this.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"
allowed=$(sed -n 's/^#include "\(.*\)"/\1/p' engine/TFlashRun.h)
status=0
for header in $(cd engine && ls *.h) $(cd package && ls *.h); do
  [ "$header" = TFlashRun.h ] && continue
  grep -qx "$header" <<<"$allowed" && allowed_here=1 || allowed_here=0
  # What the facade includes is reached through it, never named on its own.
  hits=$(grep -rln --include='*.cpp' --include='*.h' "#include \"$header\"" cli ui walk bench benchwindow app || true)
  if [ -n "$hits" ]; then
    echo "front end names $header$([ $allowed_here = 1 ] && echo ' (include TFlashRun.h instead)'):" $hits
    status=1
  fi
done
exit $status
