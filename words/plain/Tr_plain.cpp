// Built without Qt there is no catalogue: the operator reads the Polish
// source texts, the system's own.
#include "Language.h"

#include <algorithm>

#include "Words.h"

std::string Tr(const char*, const char* source) { return source; }

std::string ChooseLanguage(const std::string& requested) {
  const bool listed = std::find(Languages().begin(), Languages().end(), requested) != Languages().end();
  return requested.empty() || listed ? Languages().front() : std::string();
}

bool InstallLanguage(const std::string&) { return false; }
