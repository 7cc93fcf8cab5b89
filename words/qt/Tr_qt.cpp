#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "Language.h"
#include "Words.h"

std::string ChooseLanguage(const std::string& requested) {
  if (requested == "pl" || requested == "en") return requested;
  if (!requested.empty()) return {};
  return QLocale::system().language() == QLocale::Polish ? "pl" : "en";
}

namespace {

// The installed catalogues stay for the program's life: a second choice
// (tests switch languages) replaces the first.
QTranslator* gOwn = nullptr;
QTranslator* gQt = nullptr;

void Remove(QTranslator*& translator) {
  if (!translator) return;
  if (QCoreApplication::instance()) QCoreApplication::removeTranslator(translator);
  delete translator;
  translator = nullptr;
}

// Installs into the application where one exists (the window's tr() reads
// the catalogue there); the command line runs without one.
void Install(QTranslator* translator) {
  if (QCoreApplication::instance()) QCoreApplication::installTranslator(translator);
}

}  // namespace

std::string Tr(const char* context, const char* source) {
  if (gOwn) {
    const QString text = gOwn->translate(context, source);
    if (!text.isEmpty()) return text.toStdString();
  }
  return source;
}

bool InstallLanguage(const std::string& language) {
  Remove(gOwn);
  Remove(gQt);
  if (language == "pl") {
    if (!QCoreApplication::instance()) return true;  // no window: no standard buttons to translate
    // Qt's own texts (the standard buttons: "Tak", "Nie", "Anuluj") come
    // from where Qt keeps its translations (Debian: qt6-translations-l10n)
    // or from translations/ beside the program (the Windows zip).
    auto* qt = new QTranslator;
    for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QCoreApplication::applicationDirPath() + "/translations"}) {
      if (qt->load("qtbase_pl", folder)) {
        gQt = qt;
        Install(gQt);
        return true;
      }
    }
    delete qt;
    return true;
  }
  auto* own = new QTranslator;
  if (!own->load(":/i18n/vornflash_" + QString::fromStdString(language) + ".qm")) {
    delete own;
    return false;
  }
  gOwn = own;
  Install(gOwn);
  return true;
}
