#include "Notices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <chrono>

#include "AdapterWords.h"
#include "FailureWords.h"
#include "PackageWords.h"
#include "SignatureWords.h"
#include "LocalTime.h"
#include "LogFolder.h"
#include "LogStore.h"
#include "Words.h"

// The texts are the window's own, in its context of the catalogue.

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

std::unique_ptr<QMessageBox> ErrorMessageBox(const QString& text, QWidget* parent) {
  return std::make_unique<QMessageBox>(QMessageBox::Critical, QString(), text, QMessageBox::Ok, parent);
}

std::unique_ptr<QMessageBox> PlainMessageBox(const QString& text, QWidget* parent) {
  return std::make_unique<QMessageBox>(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, parent);
}

bool AskYesNo(const QString& text, bool defaultYes, QWidget* parent) {
  QMessageBox box(QMessageBox::Information, QCoreApplication::translate("TForm1", "Uwaga"), text,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

QString RefusedPackageNotice(const TPackageRefusal& refusal, const std::string& file) {
  const std::string said = PackageRefusal(refusal.Kind);
  if (said.empty()) return {};
  QString text = Q(said);
  if (!file.empty()) text += "\n\n" + Q(file);
  if (const std::string detail = PackageRefusalDetail(refusal); !detail.empty()) text += "\n" + Q(detail);
  return text;
}

QString MissingPackageNotice(const std::string& file, const std::string& version) {
  return QCoreApplication::translate("TForm1",
                                     "Nie znaleziono pliku pakietu:\n%1\n\nUżywany jest pakiet wbudowany v.%2")
      .arg(Q(file), Q(version));
}

QString PortFailureNotice(const std::string& port, const std::optional<TOpenFailure>& failure) {
  QString text = QCoreApplication::translate("TForm1", "    Błąd otwarcia portu %1 !    ").arg(Q(port));
  if (failure) {
    text += "\n\n" + Q(SystemSays(failure->reason));
    if (const std::string hint = OpenFailureHint(failure->kind); !hint.empty()) text += "\n" + Q(hint);
  }
  return text;
}

QString AdapterAdvice(const TAdapterLatency& facts) { return Q(HintPrefix() + AdapterLatencyHint(facts)); }

QString FailureReason(const TFailure& failure) { return Q(FailureText(failure)); }

QString FailureAdvice(const TFailure& failure) {
  const QString text = FailureReason(failure);
  const std::string hint = FailureHint(failure);
  return hint.empty() ? text : text + "\n" + Q(HintPrefix() + hint);
}

QString SaveLog() {
  std::string error;
  const std::string folder = LogFolder(error);
  if (folder.empty()) {
    return QCoreApplication::translate(
               "TForm1", "Nie ma folderu, w którym można zapisać dziennik; zebrane wiersze zostały zachowane.\n\n%1")
               .arg(Q(error)) +
           "\n\n" + Q(HintPrefix()) +
           QCoreApplication::translate(
               "TForm1",
               "Uruchom program z folderu, w którym wolno zapisywać pliki, albo zwolnij miejsce w folderze "
               "domowym, potem naciśnij „--> Log” jeszcze raz.");
  }
  const std::string path = PathInFolder(folder, "logVorn.txt");
  // Only the main thread empties the log, so a log found empty here stays so
  // until this returns: a second save never empties a saved file.
  if (LogStore().Count() == 0) {
    QString text = QCoreApplication::translate(
        "TForm1", "Dziennik jest pusty: od ostatniego zapisu nic nie zebrano. Nic nie zapisano.");
    if (QFileInfo::exists(Q(path)))
      text += QCoreApplication::translate("TForm1", "\nPlik %1 pozostaje bez zmian.").arg(Q(path));
    return text;
  }
  // Each save is added to what earlier saves wrote, under the moment it was
  // made: a log saved after each module keeps them all.
  const std::string heading = "--- " + Iso8601Local(std::chrono::system_clock::now()) + " ---";
  std::string systemWords;
  if (!LogStore().SaveAndClear(path, error, TLogStore::TSave::Append, heading, &systemWords)) {
    // The file and the system's words, in the window's language, with what
    // to do: the lines stay for the next try.
    return QCoreApplication::translate(
               "TForm1",
               "Nie udało się zapisać dziennika w pliku:\n%1\n\nPowód: %2\n\nZebrane wiersze zostały zachowane.")
               .arg(Q(path), Q(systemWords)) +
           "\n" + Q(HintPrefix()) +
           QCoreApplication::translate(
               "TForm1",
               "Sprawdź, czy folder można zapisywać, czy nie ma w nim folderu o tej nazwie i czy plik nie jest "
               "otwarty w innym programie, potem naciśnij „--> Log” jeszcze raz.");
  }
  return QCoreApplication::translate("TForm1", "Dziennik zapisano w pliku:\n%1").arg(Q(path));
}
