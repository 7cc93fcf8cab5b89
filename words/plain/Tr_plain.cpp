// Built without Qt there is no catalogue: the operator reads the Polish
// source texts, the system's own.
#include "Language.h"
#include "Words.h"

std::string Tr(const char*, const char* source) { return source; }

std::string ChooseLanguage(const std::string& requested) {
  if (requested.empty() || requested == "pl" || requested == "en") return "pl";
  return {};
}

bool InstallLanguage(const std::string&) { return false; }
