#!/usr/bin/env bash
# completion.sh VORNFLASH-CLI VORNPACK VORNFLASH: the programs' bash
# completions offer every option their --help names, and what the options
# take; their man pages name every such option too.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source /usr/share/bash-completion/bash_completion
fail=0

# complete WORD...: what the completion offers for the last word.
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function"
  echo "${COMPREPLY[*]}"
}

# expect "WANTED" WORD...
expect() {
  local wanted=$1
  shift
  local got
  got=$(complete_words "$@")
  if [ "$got" != "$wanted" ]; then
    echo "completion of '$*': '$got', expected '$wanted'" >&2
    fail=1
  fi
}

source "$root/packaging/bash-completion/vornflash-cli"
function=_vornflash_cli
expect "--identify" vornflash-cli --ide
expect "--expect-sha256" vornflash-cli --port x --exp
expect "--report" vornflash-cli --repo
expect "--repeat" vornflash-cli --repe
expect "--only-if-newer" vornflash-cli --port x --only

# --lang offers the languages of the one list, in its order.
languages=$(grep -E '^[a-z]{2}$' "$root/translations/languages" | tr '\n' ' ' | sed 's/ $//')
expect "$languages" vornflash-cli --lang ""

source "$root/packaging/bash-completion/vornpack"
function=_vornpack
expect "info" vornpack inf
expect "--force" vornpack build --fo
expect "4" vornpack build --devtype ""
expect "$languages" vornpack --lang ""
expect "verify" vornpack --lang en veri

source "$root/packaging/bash-completion/vornflash"
function=_vornflash
expect "--demo" vornflash --de
expect "$languages" vornflash --lang ""
expect "K=" vornflash K
# Every option the help names is offered: a new option cannot be forgotten.
for option in $("$1" --help | grep -o -- '--[a-z0-9-]*' | sort -u); do
  function=_vornflash_cli
  [ "$(complete_words vornflash-cli "$option")" = "$option" ] || {
    echo "vornflash-cli's completion does not offer $option" >&2
    fail=1
  }
done
for option in $("$2" --help | sed -n '/build/,/export/p' | grep -o -- '--[a-z0-9-]*' | sort -u); do
  function=_vornpack
  [ "$(complete_words vornpack build "$option")" = "$option" ] || {
    echo "vornpack's completion does not offer build $option" >&2
    fail=1
  }
done
for option in $(QT_QPA_PLATFORM=offscreen "$3" --help | grep -o -- '--[a-z0-9-]*' | sort -u); do
  function=_vornflash
  [ "$(complete_words vornflash "$option")" = "$option" ] || {
    echo "vornflash's completion does not offer $option" >&2
    fail=1
  }
done

# man PAGE PROGRAM...: the page's OPTIONS describe every option PROGRAM's
# --help names (an entry of its own, .B or .BI; roff writes a minus as \-),
# --help and --version aside (the synopsis has them).
man_names_all() {
  local page=$1
  shift
  for option in $(QT_QPA_PLATFORM=offscreen "$@" --help | grep -o -- '--[a-z0-9-]*' | sort -u); do
    case $option in --help | --version) continue ;; esac
    grep -qE -- "^\.BI? ${option//-/\\\\-}( |$)" "$root/packaging/$page" || {
      echo "$page has no entry for $option" >&2
      fail=1
    }
  done
}
# The bench's own options (its usage's option lines) are offered after
# --bench, and the man page describes each.
bench_options=$("$3" --bench --help | sed -nE 's/^  (--[a-z0-9-]+).*/\1/p' | sort -u)
for option in $bench_options; do
  [ "$option" = --bench ] && continue
  [ "$(complete_words vornflash --bench "$option")" = "$option" ] || {
    echo "vornflash --bench's completion does not offer $option" >&2
    fail=1
  }
  [ "$option" = --help ] && continue
  grep -qE -- "^\.BI? ${option//-/\\\\-}( |$)" "$root/packaging/vornflash.1" || {
    echo "vornflash.1 has no entry for the bench's $option" >&2
    fail=1
  }
done

man_names_all vornflash-cli.1 "$1"
man_names_all vornpack.1 "$2"
man_names_all vornflash.1 "$3"

# no_others WHAT NAMED HELPED: an option the completion or the man page names
# that the program's --help does not is one the program has no longer.
no_others() {
  local what=$1 named=$2 helped=$3
  for option in $named; do
    grep -qx -- "$option" <<<"$helped" || {
      echo "$what names $option, which --help does not" >&2
      fail=1
    }
  done
}
man_options() { grep -oE '^\.BI? \\-\\-[a-z0-9\\-]*' "$root/packaging/$1" | sed 's/^\.BI\? //; s/\\-/-/g'; }
cli_help=$("$1" --help | grep -o -- '--[a-z0-9-]*' | sort -u)
function=_vornflash_cli
no_others "vornflash-cli's completion" "$(complete_words vornflash-cli -- | tr ' ' '\n')" "$cli_help"
no_others vornflash-cli.1 "$(man_options vornflash-cli.1)" "$cli_help"
window_help=$( (QT_QPA_PLATFORM=offscreen "$3" --help && "$3" --bench --help) | grep -o -- '--[a-z0-9-]*' | sort -u)
function=_vornflash
no_others "vornflash's completion" "$(complete_words vornflash -- | tr ' ' '\n')" "$window_help"
no_others vornflash.1 "$(man_options vornflash.1)" "$window_help"
exit $fail
