#include "FailureWords.h"

#include <cstdio>

#include "StepTable.h"
#include "Words.h"

namespace {

std::string Unanswered(const TFailure& f) {
  std::string what;
  switch (f.Step) {
    case TStepCode::ResetIntoLoader: what = Tr("Failure", "Moduł nie wszedł do swojego boot loadera"); break;
    case TStepCode::ReadLoaderVersion: what = Tr("Failure", "Boot loader nie podał swojej wersji"); break;
    case TStepCode::EraseMemory: what = Tr("Failure", "Czyszczenie pamięci nie zostało potwierdzone"); break;
    case TStepCode::InviteProgramming:
      what = Tr("Failure", "Boot loader nie przyjął zaproszenia do programowania");
      break;
    case TStepCode::WriteRecord:
      what = Fill(Tr("Failure", "Rekord %1 z %2 nie został potwierdzony"), std::to_string(f.Record),
                  std::to_string(f.Records));
      break;
    default: what = Fill(Tr("Failure", "Brak odpowiedzi w kroku %1"), std::to_string(Value(f.Step))); break;
  }
  what += Fill(Tr("Failure", " w ciągu %1 s (wysłań: %2)"), std::to_string(f.LimitMs / 1000), std::to_string(f.Sends));
  if (f.CameInstead.empty()) return what + Tr("Failure", "; nic nie nadeszło");
  return what + Fill(Tr("Failure", "; zamiast odpowiedzi nadeszło: %1"), CameInsteadText(f));
}

std::string OtherDevices(const TFailure& f) {
  std::string text;
  for (const TOtherDevice& other : f.Others)
    text += (text.empty() ? "" : "; ") + Fill(Tr("Failure", "pod adresem %1 odpowiedziało urządzenie typu %2"),
                                              std::to_string(other.Address), std::to_string(other.Ident.DeviceType));
  return text + Fill(Tr("Failure", "; pakiet jest dla typu %1"), f.PackageType);
}

}  // namespace

std::string FailureText(const TFailure& f) {
  switch (f.Kind) {
    case TFailureKind::None: return {};
    case TFailureKind::NoModule:
      return Fill(Tr("Failure",
                     "Żaden moduł nie odpowiedział pod żadnym adresem (0 do %1): ani jego program, ani "
                     "jego boot loader"),
                  std::to_string(kModuleAddresses - 1));
    case TFailureKind::OtherDevices: {
      std::string text = OtherDevices(f);
      // A sentence begins with a capital.
      if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
      return text;
    }
    case TFailureKind::NoAnswer: return Unanswered(f);
    case TFailureKind::LoaderVersion:
      return Fill(Tr("Failure",
                     "Boot loader modułu ma bajt wersji %1 zamiast %2: tego boot loadera ten program nie "
                     "zapisuje"),
                  IntToHexEven(f.Found), IntToHexEven(f.Expected));
    case TFailureKind::RestartUnconfirmed:
      return Fill(Tr("Failure",
                     "Cały program zapisano, ale ponowne uruchomienie modułu nie zostało potwierdzone w "
                     "ciągu %1 s"),
                  std::to_string(f.LimitMs / 1000));
    case TFailureKind::PortGone: return Tr("Failure", "Adapter został odłączony lub port zniknął");
    case TFailureKind::PortReplaced:
      return Tr("Failure", "Nazwa portu prowadzi teraz do innego urządzenia niż to, na którym zaczęto");
    case TFailureKind::PortNotReopened:
      return Fill(Tr("Failure", "Portu nie udało się ponownie otworzyć przy zmianie ustawień linii: %1"),
                  SystemSays(f.SystemWords));
    case TFailureKind::EventsStopped: return Tr("Failure", "Port szeregowy przestał zgłaszać odebrane bajty");
  }
  return {};
}

std::string FailureHint(const TFailure& f) {
  switch (f.Kind) {
    case TFailureKind::None: return {};
    case TFailureKind::NoModule:
      return Tr("Failure",
                "Sprawdź przewód do modułu, czy przewód KRT jest odłączony od modułu i czy centrala jest "
                "w trybie serwisowym.");
    case TFailureKind::OtherDevices:
      return Tr("Failure", "Sprawdź, czy port prowadzi do modułu VORN i czy to właściwy pakiet: nic nie zapisano.");
    case TFailureKind::LoaderVersion:
      return Tr("Failure", "Boot loader tego modułu nie jest tym, który ten program zapisuje: nic nie wyczyszczono.");
    case TFailureKind::RestartUnconfirmed:
      return Tr("Failure", "Jeśli moduł nie działa, wyłącz go i włącz ponownie, a potem sprawdź jego wersję.");
    case TFailureKind::PortGone:
    case TFailureKind::PortReplaced:
      return Tr("Failure",
                "Podłącz adapter ponownie i uruchom programowanie jeszcze raz; moduł, którego "
                "czyszczenie się zaczęło, do tego czasu nie ma programu.");
    case TFailureKind::PortNotReopened:
      return Tr("Failure",
                "Inny program mógł zająć port albo zmieniły się jego uprawnienia: zwolnij go i uruchom "
                "programowanie jeszcze raz; moduł, którego czyszczenie się zaczęło, do tego czasu nie ma "
                "programu.");
    case TFailureKind::EventsStopped:
      return Tr("Failure", "Odłącz adapter, podłącz go ponownie i uruchom programowanie jeszcze raz.");
    case TFailureKind::NoAnswer: break;
  }
  switch (f.Step) {
    case TStepCode::ResetIntoLoader:
      return Tr("Failure",
                "Program modułu nie przekazał sterowania boot loaderowi: wyłącz i włącz moduł, potem "
                "uruchom programowanie jeszcze raz.");
    case TStepCode::ReadLoaderVersion:
      return Tr("Failure", "Boot loader zamilkł: sprawdź przewód i uruchom programowanie jeszcze raz.");
    case TStepCode::EraseMemory:
    case TStepCode::InviteProgramming:
    case TStepCode::WriteRecord:
      return Tr("Failure",
                "Moduł może być teraz bez programu: uruchom programowanie jeszcze raz, nie odłączając "
                "modułu; rekord odrzucony ponownie w tym samym miejscu oznacza, że pakiet nie pasuje do "
                "tego modułu.");
    default: return {};
  }
}

std::string HintPrefix() { return Tr("Failure", "Wskazówka: "); }

std::string LeftOnModuleText(TLeftOnModule left) {
  switch (left) {
    case TLeftOnModule::WholeProgram:
      return Tr("Failure",
                "Przerwano po zapisaniu całego programu: ponowne uruchomienie modułu nie zostało "
                "potwierdzone.");
    case TLeftOnModule::NoProgram:
      return Tr("Failure",
                "Przerwano po rozpoczęciu czyszczenia: moduł nie ma teraz programu; uruchom programowanie "
                "jeszcze raz, nie odłączając modułu.");
    case TLeftOnModule::Untouched: break;
  }
  return {};
}

std::string ProgrammedButText(const TFailure& why) {
  if (why.Kind == TFailureKind::RestartUnconfirmed || why.Kind == TFailureKind::None) return FailureText(why);
  return Fill(Tr("Failure", "Cały program zapisano, ale ponowne uruchomienie modułu nie zostało potwierdzone: %1"),
              FailureText(why));
}

std::string OpenFailureHint(TOpenFailureKind kind) {
  switch (kind) {
    case TOpenFailureKind::NotFound:
      return Tr("Failure", "Nie ma takiego portu: sprawdź, czy adapter jest podłączony, i wybierz port z listy.");
    case TOpenFailureKind::Permission:
      return Tr("Failure",
                "Brak uprawnień do portu: dodaj użytkownika do grupy dialout (sudo usermod -aG dialout "
                "$USER) i zaloguj się ponownie.");
    case TOpenFailureKind::Busy:
      return Tr("Failure", "Port jest zajęty przez inny program: zamknij go i spróbuj ponownie.");
    case TOpenFailureKind::None:
    case TOpenFailureKind::Other: break;
  }
  return {};
}

std::string PortOpenFailureText(const std::string& port, const std::string& systemWords) {
  return Fill(Tr("Failure", "nie można otworzyć portu %1: %2"), port, SystemSays(systemWords));
}

std::string RunResultText(TRunEnd end, std::int32_t records, double seconds) {
  char time[32];
  std::snprintf(time, sizeof time, "%.1f", seconds);
  switch (end) {
    case TRunEnd::Programmed:
      return Fill(Tr("Failure", "Wynik: zaprogramowano (rekordów: %1, %2 s)"), std::to_string(records), time);
    case TRunEnd::Declined: return Tr("Failure", "Wynik: nie zaprogramowano, odpowiedź Nie");
    case TRunEnd::Broken: return Tr("Failure", "Wynik: przerwano");
    case TRunEnd::Error: break;
  }
  return Tr("Failure", "Wynik: błąd, moduł nie został zaprogramowany");
}
