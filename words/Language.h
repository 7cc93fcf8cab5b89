#pragma once

#include <string>

// "pl" or "en": the one asked for, else the system's (Polish for a Polish
// system, English for any other). Empty when the request is neither.
std::string ChooseLanguage(const std::string& requested);

// Puts the catalogue of the language in place for Tr() and Qt's tr() (the
// program's texts and Qt's own standard buttons). Polish is the catalogue's
// source and needs no translation. False when the build has no catalogue
// (built without Qt: the Polish source texts are shown).
bool InstallLanguage(const std::string& language);
