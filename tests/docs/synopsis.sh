#!/usr/bin/env bash
# synopsis.sh VORNFLASH-CLI VORNPACK [VORNFLASH]: the pages that write how
# to start the programs write it as the programs' usage does, which their
# option tables make: the man pages' and the technician's synopsis say the
# same as --help, the man pages describe every option of a table with the
# value it takes, the technician's page names every option of vornflash-cli,
# and the README and the technician's page show no option a program has not.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cli=$1 pack=$2 window=${3:-}
# The English usage: the pages are English.
export LC_ALL=C.UTF-8 LANGUAGE= QT_QPA_PLATFORM=offscreen
fail=0
problem() {
  echo "$*" >&2
  fail=1
}

squeeze() { sed -E 's/^ +//; s/ +/ /g; s/ +$//'; }

# usage_forms PROGRAM: the ways to start PROGRAM its --help names, one a
# line (a form goes on in lines that begin with an option after the indent).
usage_forms() {
  "$1" --help | awk -v name="$(basename "$1")" '
    function flush() { if (form != "") print form; form = "" }
    index($0, "  " name " ") == 1 || $0 == "  " name { flush(); form = $0; next }
    form != "" && /^ +[-[]/ && !/^  -/ { form = form " " $0; next }
    { flush() }
    END { flush() }' | squeeze
}

# usage_options PROGRAM: the options of PROGRAM's table that --help lists,
# each with its value ("--port DEVICE").
usage_options() {
  "$1" --help | sed -nE 's/^  (-[^ ]+( [^ ]+)?)( {2,}.*)?$/\1/p' | sort
}

# roff_text: roff's lines as the reader sees them, without fonts: a
# one-font macro's words with spaces, a two-font macro's joined.
roff_text() {
  awk '
    /^\.(B|I|R|BI|IB|IR|RI|BR|RB)( |$)/ {
      macro = substr($1, 2)
      rest = substr($0, length(macro) + 3)
      out = ""; word = ""; quoted = 0
      for (i = 1; i <= length(rest); i++) {
        c = substr(rest, i, 1)
        if (c == "\"") { quoted = !quoted; continue }
        if (c == " " && !quoted) { out = out word (length(macro) == 1 ? " " : ""); word = ""; continue }
        word = word c
      }
      print out word
      next
    }
    { print }' | sed -E 's/\\f[BIRP]//g; s/\\-/-/g; s/\\&//g'
}

# man_section PAGE NAME: the lines of the man page's section NAME.
man_section() {
  awk -v name="$2" '/^\.SH/ { sub(/^\.SH "?/, ""); sub(/"$/, ""); on = ($0 == name); next } on' "$root/packaging/$1"
}

# man_forms PAGE: the page's synopsis, a form a line (.br between forms).
man_forms() {
  man_section "$1" SYNOPSIS | awk '/^\.br/ { print "\f"; next } { print }' | roff_text |
    awk 'BEGIN { RS = "\f\n?" } { gsub(/\n/, " "); print }' | squeeze | sed '/^$/d'
}

# man_options PAGE SECTION: the options the section describes, with their
# values ("--port DEVICE"): the line after each .TP.
man_options() {
  man_section "$1" "$2" | awk 'after { print; after = 0 } /^\.TP/ { after = 1 }' | roff_text | squeeze | sort
}

# markdown_forms FILE HEADING: the first code block under the heading, a
# form a line: a line that begins with a program starts one, an indented
# line goes on with it; "# ..." is a comment.
markdown_forms() {
  awk -v heading="$2" '
    $0 == heading { under = 1; next }
    under && /^```/ { if (inblock) exit; inblock = 1; next }
    inblock {
      sub(/ +#.*$/, "")
      if (/^ /) form = form " " $0; else { if (form != "") print form; form = $0 }
    }
    END { if (form != "") print form }' "$1" | squeeze
}

# same WHAT WANTED GOT: the two lists agree, line for line.
same() {
  local difference
  difference=$(diff <(echo "$2") <(echo "$3")) || problem "$1 differs from the usage (< usage, > page):
$difference"
}

cli_forms=$(usage_forms "$cli")
[ -n "$cli_forms" ] || problem "vornflash-cli --help shows no synopsis"
same "vornflash-cli.1's synopsis" "$cli_forms" "$(man_forms vornflash-cli.1)"
same "docs/technician.md's synopsis of the command line" "$cli_forms" \
  "$(markdown_forms "$root/docs/technician.md" "## The command line")"
same "vornpack.1's synopsis" "$(usage_forms "$pack")" "$(man_forms vornpack.1)"

# The options' entries: each option of the table with the value it takes
# (--help and --version are in the synopsis).
same "vornflash-cli.1's options" "$(usage_options "$cli" | grep -vxE -- '--help|--version')" \
  "$(man_options vornflash-cli.1 OPTIONS)"
same "vornpack.1's build options" "$(usage_options "$pack")" "$(man_options vornpack.1 "BUILD OPTIONS")"

# The technician's page tells of every option of the command line.
for option in $(usage_options "$cli" | cut -d' ' -f1); do
  grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$root/docs/technician.md" ||
    problem "docs/technician.md names no $option"
done

# Every option a command on the pages shows is one its program has.
helped() { "$@" --help 2>/dev/null | grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u; }
declare -A known
known[vornflash-cli]=$(helped "$cli")
known[vornpack]=$(helped "$pack")
if [ -n "$window" ]; then
  known[vornflash]=$( (helped "$window" && helped "$window" --bench) | sort -u)
fi
for page in README.md docs/technician.md; do
  while read -r program options; do
    program=${program%.exe}
    [ -n "${known[$program]+set}" ] || continue
    for option in $options; do
      grep -qx -- "$option" <<<"${known[$program]}" || problem "$page shows $program $option, which it has not"
    done
  done < <(grep -oE '(^|[ `(])(vornflash-cli|vornpack|vornflash)(\.exe)?( [^`#]*)?' "$root/$page" |
    sed -E 's/^[ `(]//' | while read -r program rest; do
      echo "$program $(grep -oE -- '(^|[ [])--[a-z0-9][a-z0-9-]*' <<<" $rest" | tr -d ' [' | tr '\n' ' ')"
    done)
done
exit $fail
