// What the window tells the operator beyond the wizard's own steps: the
// package it writes, where the log went, why a run failed.
#include <QFileInfo>
#include <QFontMetrics>

#include "LocalTime.h"
#include "LogFolder.h"
#include "LogStore.h"
#include "TFlashRun.h"
#include "URoot.h"

#include "AdapterWords.h"
#include "FailureWords.h"
#include "OutcomeWords.h"
#include "PackageWords.h"
#include "SignatureWords.h"
#include "Words.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QString TForm1::refusedPackageText() const {
  const std::string said = PackageRefusal(FPackage.Refusal.Kind);
  if (said.empty()) return {};
  QString text = Q(said);
  if (!FCommandLine.PackageFile.empty()) text += "\n\n" + Q(FCommandLine.PackageFile);
  if (const std::string detail = PackageRefusalDetail(FPackage.Refusal); !detail.empty()) text += "\n" + Q(detail);
  return text;
}

void TForm1::tellMissingPackage() {
  // A later "P=" naming a file that exists is the one written: nothing to tell.
  if (FCommandLine.MissingPackageFile.empty() || !FCommandLine.PackageFile.empty()) return;
  tell(tr("Nie znaleziono pliku pakietu:\n%1\n\nUżywany jest pakiet wbudowany v.%2")
           .arg(Q(FCommandLine.MissingPackageFile), Q(LoadedPackage().Version)));
}

void TForm1::testPresetPort() {
  if (FPresetTested) return;
  FPresetTested = true;
  if (!FPort.empty()) portChosen(FPort);
}

void TForm1::adviseOnAdapter() {
  if (FAdapterAdvised || !FRun) return;
  const auto facts = FRun->slowAdapter();
  if (!facts) return;
  FAdapterAdvised = true;
  const QString advice = Q(HintPrefix() + AdapterLatencyHint(*facts));
  StatusAdvice->setToolTip(advice);
  StatusAdvice->setText(
      QFontMetrics(StatusAdvice->font()).elidedText(advice, Qt::ElideRight, StatusAdvice->contentsRect().width()));
}

void TForm1::showFailureReason() {
  const std::string reason = FRun ? FailureText(FRun->failure()) : std::string();
  if (reason.empty()) return;
  const QString text = Q(reason);
  // Where the technician looks when the panel turns red: the reason and
  // what to do next, in the window's language.
  const std::string hint = FailureHint(FRun->failure());
  const QString advised = hint.empty() ? text : text + "\n" + Q(HintPrefix() + hint);
  if (FCurPanel) FCurPanel->setToolTip(advised);
  // A last pass that failed after the operator broke the run off leaves the
  // break's account standing.
  if (!FBrokenOff) showOutcome(ErrorOutcome(RunResultText(TRunEnd::Error, 0, 0), FRun->failure()));
  StatusPanel1->setToolTip(advised);
  StatusPanel1->setText(
      QFontMetrics(StatusPanel1->font()).elidedText(text, Qt::ElideRight, StatusPanel1->contentsRect().width()));
}

void TForm1::ButLogClick() {
  std::string error;
  const std::string folder = LogFolder(error);
  if (folder.empty()) {
    tell(tr("Nie ma folderu, w którym można zapisać dziennik; zebrane wiersze zostały zachowane.\n\n%1").arg(Q(error)) +
         "\n\n" + Q(HintPrefix()) +
         tr("Uruchom program z folderu, w którym wolno zapisywać pliki, albo zwolnij miejsce w folderze "
            "domowym, potem naciśnij „--> Log” jeszcze raz."));
    return;
  }
  const std::string path = PathInFolder(folder, "logVorn.txt");
  // Only the main thread empties the log, so a log found empty here stays so
  // until this returns: a second save never empties a saved file.
  if (LogStore().Count() == 0) {
    QString text = tr("Dziennik jest pusty: od ostatniego zapisu nic nie zebrano. Nic nie zapisano.");
    if (QFileInfo::exists(Q(path))) text += tr("\nPlik %1 pozostaje bez zmian.").arg(Q(path));
    tell(text);
    return;
  }
  // Each save is added to what earlier saves wrote, under the moment it was
  // made: a log saved after each module keeps them all.
  const std::string heading = "--- " + Iso8601Local(std::chrono::system_clock::now()) + " ---";
  std::string systemWords;
  if (!LogStore().SaveAndClear(path, error, TLogStore::TSave::Append, heading, &systemWords)) {
    // The file and the system's words, in the window's language, with what
    // to do: the lines stay for the next try.
    tell(tr("Nie udało się zapisać dziennika w pliku:\n%1\n\nPowód: %2\n\nZebrane wiersze zostały zachowane.")
             .arg(Q(path), Q(systemWords)) +
         "\n" + Q(HintPrefix()) +
         tr("Sprawdź, czy folder można zapisywać, czy nie ma w nim folderu o tej nazwie i czy plik nie jest "
            "otwarty w innym programie, potem naciśnij „--> Log” jeszcze raz."));
    return;
  }
  tell(tr("Dziennik zapisano w pliku:\n%1").arg(Q(path)));
}
