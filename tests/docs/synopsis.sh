#!/usr/bin/env bash
# synopsis.sh VORNFLASH-CLI VORNPACK [VORNFLASH]: the pages that write how
# to start the programs write it as the programs' usage does, which their
# option tables make: the man pages' and the technician's synopsis say the
# same as --help, the man pages describe every option of a table with the
# value it takes, the technician's page names every option of vornflash-cli,
# the window and the bench, and the README and the technician's page show no
# option a program has not.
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

# The window's and the bench's usage (vornflash --help, vornflash --bench
# --help): "usage: vornflash ..." and the other forms under it, then what
# the program is, then an option a line.
if [ -n "$window" ]; then
  # window_forms ARGS...: the ways to start it that `vornflash ARGS --help`
  # names, one a line.
  window_forms() {
    "$window" "$@" --help | awk '
      function flush() { if (form != "") print form; form = "" }
      NR == 1 && !sub(/^[^ ]+: /, "") { exit }
      /^ *vornflash( |$)/ { flush(); form = $0; next }
      form != "" && /^ +[-[]/ { form = form " " $0; next }
      { exit }
      END { flush() }' | squeeze
  }
  # window_options ARGS...: the options its option lines list, each with
  # its value ("P=FILE", "--add-port PATH").
  window_options() {
    "$window" "$@" --help | sed -nE 's/^  ((-|[A-Z]=)[^ ]+( [^ ]+)?)( {2,}.*)?$/\1/p' | sort
  }
  # The option's name: "--add-port", "P=".
  names() { sed -E 's/^([A-Z]=).*/\1/; s/ .*//'; }

  forms=$(window_forms)
  [ "$(wc -l <<<"$forms")" -ge 2 ] || problem "vornflash --help shows no synopsis"
  same "vornflash.1's synopsis" "$forms" "$(man_forms vornflash.1)"
  same "docs/technician.md's synopsis of the window" "$forms" \
    "$(markdown_forms "$root/docs/technician.md" "## The window")"
  bench_forms=$(window_forms --bench)
  [ -n "$bench_forms" ] || problem "vornflash --bench --help shows no synopsis"
  grep -qxF -- "$bench_forms" <<<"$forms" ||
    problem "vornflash --help shows the bench's way to start unlike vornflash --bench --help:
$bench_forms"

  # The window's entries: each option its lines list, and each of its
  # synopsis's first form that they do not (a flag another one's help tells
  # of), --bench aside (the bench's own section has it).
  window_listed=$(window_options)
  unlisted=$(head -n 1 <<<"$forms" | grep -oE -- '--[a-z0-9-]+|[A-Z]=' | sort -u |
    grep -vxF -f <(names <<<"$window_listed") || true)
  same "vornflash.1's options" "$( (grep -vx -- '--bench' <<<"$window_listed"; echo "$unlisted") | sed '/^$/d' | sort)" \
    "$(man_options vornflash.1 OPTIONS)"
  # The bench's: each option of its table is described, in the bench's own
  # section or, as the window's, in OPTIONS; the bench's section describes
  # no option the bench has not.
  bench_listed=$(window_options --bench | grep -vx -- '--help')
  bench_man=$(man_options vornflash.1 "SERVICE BENCH")
  described=$(printf '%s\n%s\n' "$bench_man" "$(man_options vornflash.1 OPTIONS)")
  while read -r option; do
    grep -qxF -- "$option" <<<"$described" ||
      problem "vornflash.1 describes no $option of the bench"
  done <<<"$bench_listed"
  while read -r option; do
    grep -qxF -- "$option" <<<"$bench_listed" || problem "vornflash.1's bench describes $option, which the bench has not"
  done <<<"$bench_man"

  # The technician's page tells of every option of the window and the bench.
  for option in $( (names <<<"$window_listed"; echo "$unlisted"; names <<<"$bench_listed") | sed '/^$/d' | sort -u); do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$root/docs/technician.md" ||
      problem "docs/technician.md names no $option"
  done
fi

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
