#!/usr/bin/env bash
# notices.sh FOLDER: puts the licence texts of every third-party component
# that FOLDER (the programs' folder as the zip and the MSI carry it) holds
# into FOLDER/licenses/, and FOLDER/NOTICES.txt naming each component, its
# version, its licence texts and where its source is, from
# packaging/windows/third-party.txt. Fails, naming it, when FOLDER holds a
# DLL or a catalogue that the table does not name: nothing ships without
# its licence.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
folder=$1
table=$root/packaging/windows/third-party.txt
# Where each licence text comes from on this machine: Debian's copyright
# records of the packages the files come from, and the licences they cite.
licenceSource() {
  case "$1" in
    qt6-base.txt) echo /usr/share/doc/libqt6core6/copyright ;;
    qt6-translations.txt) echo /usr/share/doc/qt6-translations-l10n/copyright ;;
    gcc-mingw-w64.txt) echo /usr/share/doc/gcc-mingw-w64-base/copyright ;;
    mingw-w64.txt) echo /usr/share/doc/mingw-w64-x86-64-dev/copyright ;;
    libgcrypt.txt) echo /usr/share/doc/libgcrypt-mingw-w64-dev/copyright ;;
    libgpg-error.txt) echo /usr/share/doc/libgpg-error-mingw-w64-dev/copyright ;;
    LGPL-2.1.txt | LGPL-3.txt | GPL-2.txt | GPL-3.txt) echo "/usr/share/common-licenses/${1%.txt}" ;;
    *) echo "$root/packaging/windows/licenses/$1" ;;
  esac
}
trim() { sed 's/^ *//; s/ *$//' <<<"$1"; }

mkdir -p "$folder/licenses"
named=()
notices=$folder/NOTICES.txt
{
  echo "Third-party components in this folder"
  echo "====================================="
  echo
  echo "VornFlash's programs are made with the components below. Each is named"
  echo "with the files it is, its version, its licence (the texts are in"
  echo "licenses\\) and where its source is."
} >"$notices"
while IFS='|' read -r files component version licences source; do
  [[ "$files" =~ ^[[:space:]]*(#|$) ]] && continue
  files=$(trim "$files") component=$(trim "$component") version=$(trim "$version")
  licences=$(trim "$licences") source=$(trim "$source")
  if [[ "$version" == dpkg\ * ]]; then
    version=$(dpkg-query -W -f '${Version}' "${version#dpkg }")
  fi
  # Programs it is built into stand in parentheses.
  inside=$(sed -n 's/.*(\(.*\)).*/\1/p' <<<"$files")
  shipped=()
  for file in $(sed 's/([^)]*)//' <<<"$files"); do
    named+=("$file")
    if [ -e "$folder/$file" ]; then shipped+=("$file"); fi
  done
  if [ ${#shipped[@]} -eq 0 ] && [ -z "$inside" ]; then continue; fi
  for licence in $licences; do
    from=$(licenceSource "$licence")
    [ -f "$from" ] || { echo "notices.sh: no licence text $from for $component" >&2; exit 1; }
    cp "$from" "$folder/licenses/$licence"
  done
  {
    echo
    echo "$component"
    echo "  version:  $version"
    if [ ${#shipped[@]} -gt 0 ]; then echo "  files:    ${shipped[*]}"; fi
    if [ -n "$inside" ]; then echo "  built into: $inside"; fi
    echo "  licence:  $(sed 's/\([^ ]*\)/licenses\\\1/g' <<<"$licences")"
    echo "  source:   $source"
  } >>"$notices"
done <"$table"

# Every DLL and catalogue shipped has its line.
missing=0
while IFS= read -r file; do
  file=${file#"$folder"/}
  printf '%s\n' "${named[@]}" | grep -qxF "$file" && continue
  echo "notices.sh: $file is shipped with no line in packaging/windows/third-party.txt" >&2
  missing=1
done < <(find "$folder" -type f \( -iname '*.dll' -o -iname '*.qm' \) | sort)
exit "$missing"
