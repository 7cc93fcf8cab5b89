#include "Words.h"

namespace {

// lupdate reads Tr() as QCoreApplication::translate (-tr-function-alias).

std::string Fill(std::string text, const std::string& value) {
  if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace

std::string PanelCaption(TPanel panel) {
  switch (panel) {
    case TPanel::ServiceMode: return Tr("VornFlash", "Uruchom tryb serwisowy w centrali alarmowej");
    case TPanel::UnplugKrt: return Tr("VornFlash", "Odłącz przewód KRT od modułu VORN");
    case TPanel::Port: return Tr("VornFlash", "Wybierz numer portu COM");
    case TPanel::Ident: return Tr("VornFlash", "Identyfikacja urządzenia");
    case TPanel::Erase: return Tr("VornFlash", "Czyszczenie pamięci");
    case TPanel::Write: return Tr("VornFlash", "Zapis programu");
    case TPanel::PlugKrt: return Tr("VornFlash", "Podłącz przewód KRT do modułu");
    case TPanel::LeaveService: return Tr("VornFlash", "Wyjdź z trybu serwisowego w centrali alarmowej");
    case TPanel::None:
    case TPanel::Current: break;
  }
  return {};
}

std::string EraseDoneCaption() { return Tr("VornFlash", "Czyszczenie pamięci wykonano"); }

std::string WritingDone(int percent) {
  return Fill(Tr("VornFlash", "Zapis programu wykonano %1%"), std::to_string(percent));
}

std::string BrokenPrefix() { return Tr("VornFlash", "Przerwano ! "); }
std::string ErrorPrefix() { return Tr("VornFlash", "Błąd !  "); }

std::string ProgramTitle(const std::string& packageVersion) {
  return Fill(Tr("VornFlash", "Program modułu ethernetowego VORN  v.%1"), packageVersion);
}

std::string VersionQuestion(const TJudgement& j) {
  // A dated identification names both dates; an undated one only the
  // package's version, since nothing else was compared.
  std::string question;
  std::string loaded = j.PackageVersion;
  if (j.ModuleDate && j.PackageDate) {
    question = Fill(Tr("VornFlash", "Aktualna wersja programu %1."), j.ModuleVersion + " " + *j.ModuleDate) + "\r";
    loaded += " " + *j.PackageDate;
  }
  question += Fill(
      j.Newer ? Tr("VornFlash", "Ładowana wersja programu (%1) jest nowszą wersją programu dla tego urządzenia !")
              : Tr("VornFlash", "Ładowana wersja programu (%1) nie jest nowszą wersją programu dla tego urządzenia !"),
      loaded);
  return question + "\r" + Tr("VornFlash", "Czy przeprowadzić programowanie ?");
}

std::string PackageRefusal(TRefusedAs why) {
  switch (why) {
    case TRefusedAs::Damaged: return Tr("VornFlash", "Wskazany plik nie jest prawidłowym plikiem");
    case TRefusedAs::Unreadable: return Tr("VornFlash", "Nie można odczytać pliku pakietu");
    case TRefusedAs::NoBuiltin: return Tr("VornFlash", "Brak wbudowanego pakietu RC_DANE");
    case TRefusedAs::OtherDevice:
    case TRefusedAs::None: break;
  }
  return {};
}
