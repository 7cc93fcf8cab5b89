#pragma once

#include <string>
#include <vector>

// The languages the operator can choose (translations/languages): the
// first is the source texts' own.
const std::vector<std::string>& Languages();
// The list as a usage shows it: "pl|en".
std::string LanguageChoices();

// One of Languages(): the one asked for, else the system's where it is
// one of them, else English. Empty when the request is none of them.
std::string ChooseLanguage(const std::string& requested);

// Puts the catalogue of the language in place for Tr() and Qt's tr() (the
// program's texts and Qt's own standard buttons). Polish is the catalogue's
// source and needs no translation. False when the build has no catalogue
// (built without Qt: the Polish source texts are shown).
bool InstallLanguage(const std::string& language);
