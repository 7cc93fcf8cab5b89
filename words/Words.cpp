#include "Words.h"

#include "PrintableText.h"

#include <vector>

#include "UFlasher.h"

// lupdate reads Tr() as QCoreApplication::translate (-tr-function-alias).

std::string FillList(std::string text, std::initializer_list<std::string> values) {
  const std::vector<std::string> shown(values.begin(), values.end());
  // One pass over the text: every %1 to %9 it holds (a text may name a
  // value twice), and never a mark that a value itself brings along.
  std::string filled;
  filled.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char digit = i + 1 < text.size() ? text[i + 1] : '\0';
    const std::size_t n = digit >= '1' && digit <= '9' ? static_cast<std::size_t>(digit - '1') : shown.size();
    if (text[i] != '%' || n >= shown.size()) {
      filled += text[i];
      continue;
    }
    // The values are facts, some from files: shown, never obeyed.
    filled += Printable(shown[n]);
    ++i;
  }
  return filled;
}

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
    case TRefusedAs::Signature: return Tr("VornFlash", "Pakiet nie jest podpisany zaufanym kluczem producenta");
    case TRefusedAs::OtherDevice:
    case TRefusedAs::None: break;
  }
  return {};
}

std::string SystemSays(const std::string& words) { return Fill(Tr("VornFlash", "system: „%1”"), words); }

std::string PackageRefusalDetail(const TPackageRefusal& r) {
  const std::string record = std::to_string(r.Record), offset = std::to_string(r.Offset);
  switch (r.Kind) {
    case TRefusedAs::Unreadable:
      return r.NotAFile ? Fill(Tr("VornFlash", "„%1” nie jest plikiem"), r.File) : SystemSays(r.SystemWords);
    case TRefusedAs::Signature: return SignatureRefusalDetail(r.Signature);
    case TRefusedAs::Damaged:
    case TRefusedAs::OtherDevice: break;
    case TRefusedAs::NoBuiltin:
    case TRefusedAs::None: return {};
  }
  switch (r.Fault) {
    case TPackageFault::TooLarge:
      return Fill(Tr("VornFlash", "plik ma %1 B, więcej, niż może mieć pakiet (najwyżej %2 B)"), std::to_string(r.Size),
                  std::to_string(kMaxPackageBytes));
    case TPackageFault::HeaderTruncated: return Tr("VornFlash", "pakiet kończy się wewnątrz 60-bajtowego nagłówka");
    case TPackageFault::HeaderCheck: return Tr("VornFlash", "bajt kontrolny nagłówka jest błędny");
    case TPackageFault::DeviceType:
      return Fill(Tr("VornFlash", "pakiet jest dla urządzenia typu „%1”, a ten program zapisuje typ %2"), r.DevType,
                  std::to_string(module::kDeviceType));
    case TPackageFault::RecordTruncated:
      return Fill(Tr("VornFlash", "pakiet kończy się wewnątrz rekordu %1 (od bajtu %2)"), record, offset);
    case TPackageFault::RecordCheck:
      return Fill(Tr("VornFlash", "bajt kontrolny rekordu %1 (od bajtu %2) jest błędny"), record, offset);
    case TPackageFault::EndMarkEarly:
      return Fill(Tr("VornFlash", "rekord %1 (od bajtu %2) jest oznaczony jako ostatni, a po nim są następne"), record,
                  offset);
    case TPackageFault::NoRecords: return Tr("VornFlash", "pakiet nie zawiera rekordów");
    case TPackageFault::EndMarkMissing:
      return Fill(Tr("VornFlash",
                     "pakiet kończy się na rekordzie %1 (od bajtu %2), który nie jest oznaczony jako "
                     "ostatni: pakiet jest ucięty"),
                  record, offset);
    case TPackageFault::None: break;
  }
  return {};
}
