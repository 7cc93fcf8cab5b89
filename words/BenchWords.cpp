/*
 * Supplies the bench window's texts, looked up through Tr at the time of the call under the
 * "Bench" context, with Fill setting the caller's values into %1, %2 and so on. Captions and plain
 * states take no values, while the tile and total functions turn numbers into text first. Abnormal
 * ends of a run are kept as TVoices entries instead, from which Say takes the operator's or the
 * record's wording. Nothing is stored here between calls.
 */
#include "BenchWords.h"

#include <cstdio>

#include "Voices.h"
#include "Words.h"

// lupdate reads Tr() as QCoreApplication::translate (-tr-function-alias).

std::string BenchTitle(const std::string& packageVersion) {
  return Fill(Tr("Bench", "Stanowisko serwisowe VORN  v.%1"), packageVersion);
}

std::string BenchPortsCaption() { return Tr("Bench", "Porty"); }
std::string BenchRefreshCaption() { return Tr("Bench", "Odśwież"); }
std::string BenchPackageCaption() { return Tr("Bench", "Pakiet"); }
std::string BenchBuiltinCaption() { return Tr("Bench", "Wbudowany"); }
std::string BenchFileCaption() { return Tr("Bench", "Plik..."); }
std::string BenchRuleCaption() { return Tr("Bench", "Programowanie"); }
std::string BenchEveryModule() { return Tr("Bench", "każdego modułu"); }
std::string BenchOnlyIfNewer() { return Tr("Bench", "tylko gdy pakiet jest nowszy"); }
std::string BenchStartCaption() { return Tr("Bench", "Start"); }
std::string BenchStopCaption() { return Tr("Bench", "Stop"); }
std::string BenchStartAllCaption() { return Tr("Bench", "Start wszystkich"); }
std::string BenchStopAllCaption() { return Tr("Bench", "Stop wszystkich"); }

std::string BenchPortWontOpen(const std::string& port, const std::string& systemWords) {
  return Fill(Tr("Bench", "%1: nie można otworzyć (%2)"), port, systemWords);
}

std::string BenchPackageText(const std::string& file, const std::string& version, const std::string& date,
                             const std::string& sha256) {
  return Fill(Tr("Bench", "%1: wersja %2 z %3, SHA-256 %4"), file, version, date, sha256);
}

std::string BenchBuiltinPackage() { return Tr("Bench", "pakiet wbudowany"); }
std::string BenchNoSignature() { return Tr("Bench", "bez podpisu"); }
std::string BenchPackageRefused(const std::string& why) { return Fill(Tr("Bench", "Pakiet odrzucony: %1"), why); }

std::string TileIdle() { return Tr("Bench", "Nie uruchomiono"); }
std::string TileWaiting() { return Tr("Bench", "Czekam na moduł"); }
std::string TileWaitingForNext() { return Tr("Bench", "czekam na następny moduł"); }
std::string TileAsking() { return Tr("Bench", "Porównanie wersji"); }
std::string TilePreparing() { return Tr("Bench", "Uruchamianie boot loadera"); }
// The stage's name comes from PanelCaption, so the tile and the Erase panel share one wording;
// only the seconds are added here.
std::string TileErasing(unsigned seconds) {
  return Fill(Tr("Bench", "%1 %2 s"), PanelCaption(TPanel::Erase), std::to_string(seconds));
}
std::string TileRestarting() { return Tr("Bench", "Ponowne uruchomienie modułu"); }
std::string TileProgrammed(const std::string& version) { return Fill(Tr("Bench", "Zaprogramowano %1"), version); }
std::string TileDeclined(const std::string& version) {
  return Fill(Tr("Bench", "Pominięto: pakiet nie jest nowszy niż %1"), version);
}
std::string TileFailed() { return Tr("Bench", "Błąd programowania"); }
std::string TileBroken() { return Tr("Bench", "Przerwano"); }
std::string TileAdapterMissing() { return Tr("Bench", "Brak adaptera"); }
std::string TileStopping() { return Tr("Bench", "Zatrzymywanie..."); }
std::string TileStopped() { return Tr("Bench", "Zatrzymano"); }
std::string TileRunFailed(const std::string& why) { return Fill(Tr("Bench", "Programowanie nie ruszyło: %1"), why); }

namespace {

// Values: the system's words.
constexpr TVoices kNotStarted{"Bench", VORN_NOOP("Bench", "nie można uruchomić vornflash-cli: %1"),
                              "the run could not be started: %1"};
constexpr TVoices kCrashed{"Bench", VORN_NOOP("Bench", "vornflash-cli zakończył się nieprawidłowo: %1"),
                           "the run ended abnormally (%1)"};
// Values: the signal, as the system names it. The operator is told in
// the front end's own words.
constexpr TVoices kKilled{"Bench", nullptr, "the run ended by %1"};

}  // namespace

// `started` picks the entry: false means the run never began, true that it began and ended
// abnormally. The operator's text passes the system's words through SystemSays first, the record
// does not.
std::string RunAbnormalText(bool started, const std::string& systemWords) {
  return Say(started ? kCrashed : kNotStarted, TVoice::Operator, {SystemSays(systemWords)});
}

// Keeps the system's words as they came: with "x", a false `started` gives "the run could not be
// started: x" and a true one "the run ended abnormally (x)".
std::string RunAbnormalRecord(bool started, const std::string& systemWords) {
  return Say(started ? kCrashed : kNotStarted, TVoice::Record, {systemWords});
}

// Asks for the record's voice alone, because kKilled has no operator text.
std::string RunKilledRecord(const std::string& signal) { return Say(kKilled, TVoice::Record, {signal}); }

// An empty version shows as a dash, so neither place stays blank: nothing before and "2.1" after
// read "przed: -   po: 2.1".
std::string TileVersions(const std::string& before, const std::string& after) {
  return Fill(Tr("Bench", "przed: %1   po: %2"), before.empty() ? "-" : before, after.empty() ? "-" : after);
}

std::string TileTimeLeft(long seconds) {
  char text[32];
  // Minutes are not split into hours, and the seconds keep two digits: 125 gives "2:05" and 3700
  // gives "61:40".
  std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
  return Fill(Tr("Bench", "zostało %1"), text);
}

std::string TileAdapter(const std::string& adapter, const std::string& port) {
  // Without a port name the adapter's name stands alone, with no "na" left hanging.
  return port.empty() ? adapter : Fill(Tr("Bench", "%1 na %2"), adapter, port);
}

// The median arrives as finished text, so BenchNoMedian's dash fits as well as a figure from
// BenchSeconds with its unit. The whole line can then go into BenchTotals as `figures`.
std::string BenchFigures(unsigned programmed, unsigned declined, unsigned failed, const std::string& median) {
  return Fill(Tr("Bench", "zaprogramowane: %1   pominięte: %2   nieudane: %3   mediana: %4"),
              std::to_string(programmed), std::to_string(declined), std::to_string(failed), median);
}

std::string BenchTotals(const std::string& figures, const std::string& report) {
  // Each case has a complete sentence of its own instead of an appended tail, so a translation can
  // order the words freely; an empty `report` drops that part.
  return report.empty() ? Fill(Tr("Bench", "Razem: %1"), figures)
                        : Fill(Tr("Bench", "Razem: %1   raport: %2"), figures, report);
}

std::string BenchNoMedian() { return "-"; }

std::string BenchSeconds(double seconds) {
  char text[32];
  // Keeps one decimal, rounded: 41.27 gives "41.3 s". The decimal sign follows the C locale in
  // force.
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return Fill(Tr("Bench", "%1 s"), text);
}

// The tile's number is shown as given, with no offset added here.
std::string BenchSameAdapter(const std::string& port, unsigned tile) {
  return Fill(Tr("Bench", "%1 prowadzi do adaptera kafelka %2"), port, std::to_string(tile));
}

std::string BenchReportUnwritable(const std::string& path, const std::string& systemWords) {
  return Fill(Tr("Bench", "Raportu %1 nie można zapisać: %2"), path, systemWords);
}

std::string BenchNoTiles() { return Tr("Bench", "Nie wybrano portu"); }
std::string BenchNoPackage() { return Tr("Bench", "Nie ma pakietu do zapisania"); }

std::string BenchQuestionTitle() { return Tr("Bench", "Uwaga"); }

std::string BenchCloseQuestion() {
  return Tr("Bench",
            "Moduły są programowane.\nOkno zamknie się, gdy ich programowanie się skończy; następne moduły nie będą "
            "programowane.\nZamknąć okno ?");
}

std::string BenchClosing() { return Tr("Bench", "Zamykanie: czekam na koniec programowania"); }
