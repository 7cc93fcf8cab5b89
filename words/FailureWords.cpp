/*
 * Turns the engine's facts about a run (its failure, what it left on the module, how it ended) and
 * about a port that would not open into words. Constant tables pair the operator's Polish source
 * text with the record's English; the functions pick a row, gather its values as strings and let
 * Say word them in the voice asked for. For failures, FailureRowOf picks the row and Told the
 * values. The tables are constexpr, so translation has to wait until a function is called. A row's
 * placeholders must match the order of the values passed for it.
 */
#include "FailureWords.h"

#include <cstdio>

#include "StepTable.h"
#include "Words.h"

namespace {

// Shared by the NoAnswer rows for the erase, the invitation and a record's write: from the erase
// on, a missing answer leaves it open whether the module still has a program.
constexpr const char* kMayHaveNoProgram =
    VORN_NOOP("Failure",
              "Moduł może być teraz bez programu: uruchom programowanie jeszcze raz, nie odłączając modułu; rekord "
              "odrzucony ponownie w tym samym miejscu oznacza, że pakiet nie pasuje do tego modułu.");
constexpr const char* kPlugInAgain = VORN_NOOP(
    "Failure",
    "Podłącz adapter ponownie i uruchom programowanie jeszcze raz; moduł, którego czyszczenie się zaczęło, do "
    "tego czasu nie ma programu.");

// The values: NoModule: the last address; OtherDevices: an answer's address
// and type; NoAnswer: the record and how many (WriteRecord), else the step's
// number and meaning; LoaderVersion: the byte found and the one expected;
// RestartUnconfirmed: the limit in seconds and the sends; PortNotReopened:
// the system's words.
constexpr TFailureRow kRows[] = {
    {TFailureKind::None, TStepCode::None, {}, nullptr},
    {TFailureKind::NoModule,
     TStepCode::None,
     {"Failure",
      VORN_NOOP("Failure",
                "Żaden moduł nie odpowiedział pod żadnym adresem (0 do %1): ani jego program, ani jego boot loader"),
      "no module answered at any address (0 to %1), neither its program nor its boot loader"},
     VORN_NOOP("Failure",
               "Sprawdź przewód do modułu, czy przewód KRT jest odłączony od modułu i czy centrala jest w trybie "
               "serwisowym.")},
    {TFailureKind::OtherDevices,
     TStepCode::None,
     {"Failure", VORN_NOOP("Failure", "pod adresem %1 odpowiedziało urządzenie typu %2"),
      "at address %1 a device of type %2 answered"},
     VORN_NOOP("Failure", "Sprawdź, czy port prowadzi do modułu VORN i czy to właściwy pakiet: nic nie zapisano.")},
    {TFailureKind::NoAnswer,
     TStepCode::None,
     {"Failure", VORN_NOOP("Failure", "Brak odpowiedzi w kroku %1"), "%2: no answer"},
     nullptr},
    {TFailureKind::NoAnswer,
     TStepCode::ResetIntoLoader,
     {"Failure", VORN_NOOP("Failure", "Moduł nie wszedł do swojego boot loadera"),
      "the module did not enter its boot loader"},
     VORN_NOOP(
         "Failure",
         "Program modułu nie przekazał sterowania boot loaderowi: wyłącz i włącz moduł, potem uruchom programowanie "
         "jeszcze raz.")},
    {TFailureKind::NoAnswer,
     TStepCode::ReadLoaderVersion,
     {"Failure", VORN_NOOP("Failure", "Boot loader nie podał swojej wersji"),
      "the boot loader did not tell its version"},
     VORN_NOOP("Failure", "Boot loader zamilkł: sprawdź przewód i uruchom programowanie jeszcze raz.")},
    {TFailureKind::NoAnswer,
     TStepCode::EraseMemory,
     {"Failure", VORN_NOOP("Failure", "Czyszczenie pamięci nie zostało potwierdzone"), "the erase was not confirmed"},
     kMayHaveNoProgram},
    {TFailureKind::NoAnswer,
     TStepCode::InviteProgramming,
     {"Failure", VORN_NOOP("Failure", "Boot loader nie przyjął zaproszenia do programowania"),
      "the boot loader did not take the invitation to programming"},
     kMayHaveNoProgram},
    {TFailureKind::NoAnswer,
     TStepCode::WriteRecord,
     {"Failure", VORN_NOOP("Failure", "Rekord %1 z %2 nie został potwierdzony"),
      "record %1 of %2 was not acknowledged"},
     kMayHaveNoProgram},
    {TFailureKind::LoaderVersion,
     TStepCode::None,
     {"Failure",
      VORN_NOOP("Failure",
                "Boot loader modułu ma bajt wersji %1 zamiast %2: tego boot loadera ten program nie zapisuje"),
      "the boot loader's version byte is %1, not %2: this program does not write that boot loader"},
     VORN_NOOP("Failure", "Boot loader tego modułu nie jest tym, który ten program zapisuje: nic nie wyczyszczono.")},
    {TFailureKind::RestartUnconfirmed,
     TStepCode::None,
     {"Failure",
      VORN_NOOP("Failure",
                "Cały program zapisano, ale ponowne uruchomienie modułu nie zostało potwierdzone w ciągu %1 s"),
      "the module's restart was not confirmed within %1 s%2"},
     VORN_NOOP("Failure", "Jeśli moduł nie działa, wyłącz go i włącz ponownie, a potem sprawdź jego wersję.")},
    {TFailureKind::PortGone,
     TStepCode::None,
     {"Failure", VORN_NOOP("Failure", "Adapter został odłączony lub port zniknął"),
      "the adapter was pulled or the port vanished"},
     kPlugInAgain},
    {TFailureKind::PortReplaced,
     TStepCode::None,
     {"Failure", VORN_NOOP("Failure", "Nazwa portu prowadzi teraz do innego urządzenia niż to, na którym zaczęto"),
      "the port's name now reaches another device than the one the run started on"},
     kPlugInAgain},
    {TFailureKind::PortNotReopened,
     TStepCode::None,
     {"Failure", VORN_NOOP("Failure", "Portu nie udało się ponownie otworzyć przy zmianie ustawień linii: %1"),
      "the port would not open again to switch the line settings: %1"},
     VORN_NOOP(
         "Failure",
         "Inny program mógł zająć port albo zmieniły się jego uprawnienia: zwolnij go i uruchom programowanie jeszcze "
         "raz; moduł, którego czyszczenie się zaczęło, do tego czasu nie ma programu.")},
    {TFailureKind::EventsStopped,
     TStepCode::None,
     {"Failure", VORN_NOOP("Failure", "Port szeregowy przestał zgłaszać odebrane bajty"),
      "the serial port stopped reporting received bytes"},
     VORN_NOOP("Failure", "Odłącz adapter, podłącz go ponownie i uruchom programowanie jeszcze raz.")},
};

// The parts an unanswered step and the other devices' answers end with.
constexpr TVoices kWithin{"Failure", VORN_NOOP("Failure", " w ciągu %1 s (wysłań: %2)"), " within %1 s%2"};
// This entry and the next two begin with "; " because they are appended to a clause already built;
// kWithin begins with a space for the same reason.
constexpr TVoices kNothingCame{"Failure", VORN_NOOP("Failure", "; nic nie nadeszło"), "; nothing came"};
constexpr TVoices kCameInstead{"Failure", VORN_NOOP("Failure", "; zamiast odpowiedzi nadeszło: %1"),
                               "; came instead: %1"};
constexpr TVoices kPackageType{"Failure", VORN_NOOP("Failure", "; pakiet jest dla typu %1"),
                               "; the package is for type %1"};

// The sends as each voice counts them: the operator's text names them
// itself, the record's reads "after 10 sends".
std::string Sends(const TFailure& f, TVoice voice) {
  // The Polish text of kWithin has its own label and brackets round %2, so a bare number fits. The
  // record's text has nothing between "s" and %2, so the comma and the noun come from here: 1
  // gives ", after 1 send".
  if (voice == TVoice::Operator) return std::to_string(f.Sends);
  return ", after " + std::to_string(f.Sends) + (f.Sends == 1 ? " send" : " sends");
}

// Builds the sentence in three parts: what went unanswered, the limit with the sends, and what
// came meanwhile. For the record, record 12 of 1545 with LimitMs 10000, 10 sends and nothing
// received reads "record 12 of 1545 was not acknowledged within 10 s, after 10 sends; nothing
// came".
std::string Unanswered(const TFailure& f, TVoice voice) {
  const TVoices& head = FailureRowOf(f).Words;
  // The WriteRecord row takes the record and the count. Other steps pass their number and meaning,
  // of which the general NoAnswer row uses one per voice: %1 for the operator, %2 for the record.
  // The other rows worded for a step have no placeholders.
  std::string what = f.Step == TStepCode::WriteRecord
                         ? Say(head, voice, {std::to_string(f.Record), std::to_string(f.Records)})
                         : Say(head, voice, {std::to_string(Value(f.Step)), StepInfo(f.Step).Meaning});
  // The limit is cut to whole seconds, so 2500 ms would read "2 s".
  what += Say(kWithin, voice, {std::to_string(f.LimitMs / 1000), Sends(f, voice)});
  if (f.CameInstead.empty()) return what + Say(kNothingCame, voice);
  return what + Say(kCameInstead, voice, {CameInsteadText(f)});
}

// Gives one clause per answering device, then the package's type. In the record, type 7 at address
// 3 with PackageType "12" reads "at address 3 a device of type 7 answered; the package is for type
// 12"; a second device would add its clause after a "; " before the package's.
std::string OtherDevices(const TFailure& f, TVoice voice) {
  std::string text;
  for (const TOtherDevice& other : f.Others)
    text += (text.empty() ? "" : "; ") +
            Say(FailureRowOf(f).Words, voice, {std::to_string(other.Address), std::to_string(other.Ident.DeviceType)});
  // The record tells the package's type only beside the answers it is set against.
  if (voice == TVoice::Record && text.empty()) return text;
  text += Say(kPackageType, voice, {f.PackageType});
  // The row's Polish text starts in lower case because it can follow a semicolon, so SentenceStart
  // is applied once, to the joined text.
  return voice == TVoice::Operator ? SentenceStart(text) : text;
}

// Decides for both voices which facts fill a kind's placeholders. With no default label, a
// compiler that warns about unhandled enumerators can point out a new kind; that kind needs a row
// in kRows too, or FailureRowOf gives it the None row.
std::string Told(const TFailure& f, TVoice voice) {
  const TVoices& words = FailureRowOf(f).Words;
  switch (f.Kind) {
    case TFailureKind::None: return {};
    // Addresses start at 0 and kModuleAddresses is their count, so a count of 32 would read "0 to
    // 31".
    case TFailureKind::NoModule: return Say(words, voice, {std::to_string(kModuleAddresses - 1)});
    case TFailureKind::OtherDevices: return OtherDevices(f, voice);
    case TFailureKind::NoAnswer: return Unanswered(f, voice);
    case TFailureKind::LoaderVersion: return Say(words, voice, {IntToHexEven(f.Found), IntToHexEven(f.Expected)});
    case TFailureKind::RestartUnconfirmed:
      return Say(words, voice, {std::to_string(f.LimitMs / 1000), Sends(f, voice)});
    case TFailureKind::PortNotReopened:
      // The record keeps the system's words unaltered; only the operator's voice passes them
      // through SystemSays.
      return Say(words, voice, {voice == TVoice::Operator ? SystemSays(f.SystemWords) : f.SystemWords});
    case TFailureKind::PortGone:
    case TFailureKind::PortReplaced:
    case TFailureKind::EventsStopped: return Say(words, voice);
  }
  return {};
}

}  // namespace

std::span<const TFailureRow> FailureRows() { return kRows; }

// Prefers the row with both the kind and the step, then the kind's row with step None. NoAnswer at
// EraseMemory passes the general NoAnswer row and goes on to its own, while PortGone during
// WriteRecord gets the one PortGone row. The reference points into a constant table, so it stays
// valid after the failure itself is gone.
const TFailureRow& FailureRowOf(const TFailure& f) {
  // The None row must stay first: a kind without a row falls back to it, with empty words and no
  // hint.
  const TFailureRow* kindRow = &kRows[0];
  for (const TFailureRow& row : kRows) {
    if (row.Kind != f.Kind) continue;
    if (row.Step == f.Step) return row;
    // Remembered, not returned, since a row for the exact step can still follow.
    if (row.Step == TStepCode::None) kindRow = &row;
  }
  return *kindRow;
}

std::string FailureText(const TFailure& f) { return Told(f, TVoice::Operator); }
std::string FailureRecord(const TFailure& f) { return Told(f, TVoice::Record); }

std::string FailureHint(const TFailure& f) {
  // The hint comes from the same row as the words, so it depends on the step too: an unanswered
  // erase has advice, while the general NoAnswer row has none and gives an empty string.
  const char* hint = FailureRowOf(f).Hint;
  return hint != nullptr ? Tr("Failure", hint) : std::string();
}

std::string HintPrefix() { return Tr("Failure", "Wskazówka: "); }

namespace {

// What is left on the module: the operator's words after a break (Broken)
// and of the module's state after any end (State), and the record's.
constexpr TLeftRow kLeftRows[] = {
    {TLeftOnModule::Untouched,
     {},
     {"Outcome", VORN_NOOP("Outcome", "Program modułu nie został naruszony: nic nie wyczyszczono.")}},
    {TLeftOnModule::NoProgram,
     {"Failure",
      VORN_NOOP(
          "Failure",
          "Przerwano po rozpoczęciu czyszczenia: moduł nie ma teraz programu; uruchom programowanie jeszcze raz, nie "
          "odłączając modułu."),
      "broken off after the erase had begun: the module has no program now; run the programming again without "
      "unplugging it"},
     {"Outcome", VORN_NOOP("Outcome", "Moduł nie ma teraz programu: trzeba go zaprogramować ponownie.")}},
    {TLeftOnModule::WholeProgram,
     {"Failure",
      VORN_NOOP("Failure",
                "Przerwano po zapisaniu całego programu: ponowne uruchomienie modułu nie zostało potwierdzone."),
      "broken off while the module's restart was awaited: the whole program was written"},
     {}},
};

}  // namespace

std::span<const TLeftRow> LeftOnModuleRows() { return kLeftRows; }

// Finds the row by its Left member. The row's two texts are independent: Untouched has a State but
// no Broken text, WholeProgram a Broken text but no State.
const TLeftRow& LeftOnModuleRow(TLeftOnModule left) { return RowOf<TLeftRow>(kLeftRows, &TLeftRow::Left, left); }

std::string LeftOnModuleText(TLeftOnModule left) { return Say(LeftOnModuleRow(left).Broken, TVoice::Operator); }
std::string LeftOnModuleRecord(TLeftOnModule left) { return Say(LeftOnModuleRow(left).Broken, TVoice::Record); }

// State entries carry no record text, so only the operator's voice is asked for. Their context is
// "Outcome", not the "Failure" of the Broken texts, and each entry carries its own.
std::string ModuleStateText(TLeftOnModule left) { return Say(LeftOnModuleRow(left).State, TVoice::Operator); }

std::string ProgrammedButText(const TFailure& why) {
  // RestartUnconfirmed already says that the whole program was written, so wrapping it would say
  // that twice, and None has no reason to put after the colon. Another kind, such as PortGone,
  // follows the general sentence as its reason.
  if (why.Kind == TFailureKind::RestartUnconfirmed || why.Kind == TFailureKind::None) return FailureText(why);
  return Fill(Tr("Failure", "Cały program zapisano, ale ponowne uruchomienie modułu nie zostało potwierdzone: %1"),
              FailureText(why));
}

namespace {

// Why a port would not open: the system's words tell it, the hint is ours.
constexpr TOpenFailureRow kOpenRows[] = {
    {TOpenFailureKind::None, nullptr},
    {TOpenFailureKind::NotFound,
     VORN_NOOP("Failure", "Nie ma takiego portu: sprawdź, czy adapter jest podłączony, i wybierz port z listy.")},
    {TOpenFailureKind::Permission,
     VORN_NOOP("Failure",
               "Brak uprawnień do portu: dodaj użytkownika do grupy dialout (sudo usermod -aG dialout "
               "$USER) i zaloguj się ponownie.")},
    {TOpenFailureKind::Busy,
     VORN_NOOP("Failure", "Port jest zajęty przez inny program: zamknij go i spróbuj ponownie.")},
    {TOpenFailureKind::Other, nullptr},
};

// A port that would not open: values the port and the system's words.
constexpr TVoices kCannotOpen{"Failure", VORN_NOOP("Failure", "nie można otworzyć portu %1: %2"), "cannot open %1: %2"};

}  // namespace

std::span<const TOpenFailureRow> OpenFailureRows() { return kOpenRows; }

// None and Other have a null Hint and end in the same empty return as a kind without a row.
std::string OpenFailureHint(TOpenFailureKind kind) {
  for (const TOpenFailureRow& row : kOpenRows)
    if (row.Kind == kind && row.Hint != nullptr) return Tr("Failure", row.Hint);
  return {};
}

std::string PortOpenFailureText(const std::string& port, const std::string& systemWords) {
  return Say(kCannotOpen, TVoice::Operator, {port, SystemSays(systemWords)});
}

// Uses the same entry and value order as the operator's text, but with the raw system words: "P"
// and "denied" give "cannot open P: denied".
std::string PortOpenFailureRecord(const std::string& port, const std::string& systemWords) {
  return Say(kCannotOpen, TVoice::Record, {port, systemWords});
}

namespace {

// How a run ended: the operator's result line (values: the records written
// and the seconds it took), and the word the log's result line and the
// report's "result" keep.
constexpr TRunEndRow kRunEndRows[] = {
    {TRunEnd::Programmed,
     {"Failure", VORN_NOOP("Failure", "Wynik: zaprogramowano (rekordów: %1, %2 s)"), "programmed"}},
    {TRunEnd::Error, {"Failure", VORN_NOOP("Failure", "Wynik: błąd, moduł nie został zaprogramowany"), "error"}},
    {TRunEnd::Declined, {"Failure", VORN_NOOP("Failure", "Wynik: nie zaprogramowano, odpowiedź Nie"), "declined"}},
    {TRunEnd::Broken, {"Failure", VORN_NOOP("Failure", "Wynik: przerwano"), "broken off"}},
};

const TVoices& RunEndWords(TRunEnd end) {
  for (const TRunEndRow& row : kRunEndRows)
    if (row.End == end) return row.Words;
  // Row 1 is Error, so an end without a row is told as an error and not as a success; reordering
  // the table would change that.
  return kRunEndRows[1].Words;
}

}  // namespace

std::span<const TRunEndRow> RunEndRows() { return kRunEndRows; }

// The records and seconds are passed whatever the end, though only the Programmed text has places
// for them: 1545 records in 80.26 seconds fill in "1545" and "80.3".
std::string RunResultText(TRunEnd end, std::int32_t records, double seconds) {
  char time[32];
  std::snprintf(time, sizeof time, "%.1f", seconds);
  return Say(RunEndWords(end), TVoice::Operator, {std::to_string(records), time});
}

std::string RunEndRecord(TRunEnd end) { return Say(RunEndWords(end), TVoice::Record); }
