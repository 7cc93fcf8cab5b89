#pragma once

class QCoreApplication;

// Qt's own texts (the standard buttons: "Tak", "Nie", "Anuluj") in Polish,
// like the rest of the window. Qt's catalogue comes from where Qt keeps its
// translations (Debian: qt6-translations-l10n) or from translations/ beside
// the program (the Windows zip). False when neither holds it: the buttons
// then read in English.
bool InstallPolishTranslation(QCoreApplication& app);
