#!/usr/bin/env bash
# translations.sh: brings the catalogues in translations/ up to date with the
# texts in the sources (Qt's lupdate, from qt6-l10n-tools). New texts arrive
# unfinished; translate them (Qt Linguist, or by hand in the .ts file), then
# build: lrelease makes the .qm files the programs embed.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || scripts/deps.sh
# Tr() is the words library's QCoreApplication::translate (words/Words.h), VORN_NOOP its
# tables' QT_TRANSLATE_NOOP (words/Voices.h).
# Every language of the list but the first, the source texts' own.
for language in $(grep -E '^[a-z]{2}$' translations/languages | tail -n +2); do
  ts=translations/vornflash_$language.ts
  "$lupdate" -silent -no-obsolete -locations none -tr-function-alias translate+=Tr,QT_TRANSLATE_NOOP+=VORN_NOOP \
    -source-language pl -target-language "$language" ui words cli pack -ts "$ts"
done
