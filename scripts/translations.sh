#!/usr/bin/env bash
# translations.sh: brings the catalogues in translations/ up to date with the
# texts in the sources (Qt's lupdate, from qt6-l10n-tools). New texts arrive
# unfinished; translate them (Qt Linguist, or by hand in the .ts file), then
# build: lrelease makes the .qm files the programs embed.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || scripts/deps.sh
# Tr() is the words library's QCoreApplication::translate (words/Words.h).
for ts in translations/vornflash_*.ts; do
  language=$(basename "$ts" .ts)
  language=${language#vornflash_}
  "$lupdate" -silent -no-obsolete -locations none -tr-function-alias translate+=Tr \
    -source-language pl -target-language "$language" ui words cli -ts "$ts"
done
