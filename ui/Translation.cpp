#include "Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallPolishTranslation(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  const QString folders[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                             QCoreApplication::applicationDirPath() + "/translations"};
  for (const QString& folder : folders) {
    if (translator->load("qtbase_pl", folder)) return QCoreApplication::installTranslator(translator);
  }
  delete translator;
  return false;
}
