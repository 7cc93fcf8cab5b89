/*
 * Copies kLanguageList into a vector on the first call; later calls, and the joined usage text,
 * share that vector.
 */
#include "Language.h"

#include "LanguageList.h"

const std::vector<std::string>& Languages() {
  static const std::vector<std::string> languages(std::begin(kLanguageList), std::end(kLanguageList));
  return languages;
}

std::string LanguageChoices() {
  std::string text;
  for (const std::string& language : Languages()) text += (text.empty() ? "" : "|") + language;
  return text;
}
