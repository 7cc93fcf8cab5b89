#include <QCoreApplication>
#include <algorithm>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "Language.h"
#include "Words.h"

namespace {

bool Listed(const std::string& language) {
  return std::find(Languages().begin(), Languages().end(), language) != Languages().end();
}

}  // namespace

std::string ChooseLanguage(const std::string& requested) {
  if (!requested.empty()) return Listed(requested) ? requested : std::string();
  const std::string system = QLocale::system().name().left(2).toStdString();
  return Listed(system) ? system : "en";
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
  // Qt's own texts (the standard buttons: "Tak", "Nie", "Anuluj") are
  // English at their source; another language's come from where Qt keeps
  // its translations (Debian: qt6-translations-l10n) or from translations/
  // beside the program (the Windows zip).
  if (language != "en" && QCoreApplication::instance()) {
    auto* qt = new QTranslator;
    for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QCoreApplication::applicationDirPath() + "/translations"}) {
      if (qt->load("qtbase_" + QString::fromStdString(language), folder)) {
        gQt = qt;
        Install(gQt);
        break;
      }
    }
    if (!gQt) delete qt;
  }
  if (language == Languages().front()) return true;  // the source texts need no catalogue
  auto* own = new QTranslator;
  if (!own->load(":/i18n/vornflash_" + QString::fromStdString(language) + ".qm")) {
    delete own;
    return false;
  }
  gOwn = own;
  Install(gOwn);
  return true;
}
