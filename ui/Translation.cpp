#include "Translation.h"

#include <QCoreApplication>

#include "Language.h"

void InstallWindowLanguage(const std::string& requested) {
  std::string language = ChooseLanguage(requested);
  if (language.empty()) language = ChooseLanguage({});  // an unknown request: the system's
  InstallLanguage(language);
}

bool InstallPolishTranslation(QCoreApplication&) {
  InstallLanguage("pl");
  // The standard buttons read "Tak" only where Qt's catalogue was found
  // (the text is Qt's, not the program's: kept out of the program's catalogue).
  const char* const yes = "&Yes";
  return QCoreApplication::translate("QPlatformTheme", yes) != QLatin1String(yes);
}
