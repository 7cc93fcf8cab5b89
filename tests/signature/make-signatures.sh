#!/usr/bin/env bash
# make-signatures.sh DIR: makes, with the real minisign, what the signature
# suite checks on either system: two makers' key pairs (maker, other), a
# package file and the maker's signatures of it in both of the format's
# modes (package.bin.minisig prehashed, package.bin.legacy the older one).
# The suite under wine cannot start minisign itself, so both systems' runs
# take the files from here.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: make-signatures.sh DIR" >&2; exit 64; }
command -v minisign >/dev/null || { echo "make-signatures.sh: no minisign (scripts/deps.sh tests)" >&2; exit 69; }
dir=$1
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"
quiet() { "$@" </dev/null >/dev/null || { echo "make-signatures.sh: $* failed" >&2; exit 1; }; }
quiet minisign -G -W -p maker.pub -s maker.key
quiet minisign -G -W -p other.pub -s other.key
echo "the package's bytes, whatever they are" >package.bin
quiet minisign -S -s maker.key -m package.bin -t 'build 7'
quiet minisign -S -l -s maker.key -m package.bin -x package.bin.legacy -t 'legacy 7'
# The longest trusted comment the tool writes (it refuses one byte more).
quiet minisign -S -s maker.key -m package.bin -x package.bin.long -t "$(printf '%4077s' '' | tr ' ' 'c')"
