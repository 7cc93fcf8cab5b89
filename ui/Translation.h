#pragma once

#include <string>

class QCoreApplication;

// The window's language: `requested` ("pl", "en") when it names one,
// otherwise the system's. Polish is the catalogue's source; with it come
// Qt's own Polish texts for the standard buttons ("Tak", "Nie", "Anuluj").
void InstallWindowLanguage(const std::string& requested);

// Polish whatever the system's language (the window's tests expect the
// system's own texts). False when Qt's Polish catalogue is missing: the
// standard buttons then read in English.
bool InstallPolishTranslation(QCoreApplication& app);
