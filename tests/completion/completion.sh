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

source "$root/packaging/bash-completion/vornflash"
function=_vornflash
expect "--demo" vornflash --de
expect "$languages" vornflash --lang ""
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
man_names_all vornflash-cli.1 "$1"
man_names_all vornpack.1 "$2"
man_names_all vornflash.1 "$3"
exit $fail
