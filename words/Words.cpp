#include "Words.h"

#include "PrintableText.h"

#include <vector>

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
    // Listed instead of covered by a default, so a compiler that checks enum switches can point
    // out a new panel without a caption.
    case TPanel::None:
    case TPanel::Current: break;
  }
  return {};
}

std::string EraseDoneCaption() { return Tr("VornFlash", "Czyszczenie pamięci wykonano"); }

std::string WritingDone(int percent) {
  // The mark is %1 and the second percent sign is plain text: 45 gives "45%".
  return Fill(Tr("VornFlash", "Zapis programu wykonano %1%"), std::to_string(percent));
}

std::string BreakQuestion() {
  return Tr("VornFlash",
            "Czy napewno przerwać proces programowania ?\nPrzerwanie programowania spowoduje, że urządzenie nie "
            "będzie działać !");
}

// The trailing blanks are part of the text and of its catalogue key; they keep the prefix apart
// from the caption that follows.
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
  // Both dates are needed: a package date without a module date is left out, and the question then
  // has two lines instead of three.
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

std::string SentenceStart(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

std::string SystemSays(const std::string& words) { return Fill(Tr("VornFlash", "system: „%1”"), words); }
