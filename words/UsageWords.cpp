/*
 * Holds the operator's sentences for wrong command-line use and for the bench's help, one per
 * enumerator. The texts are templates: %1 and %2 are returned as they stand and must be filled by
 * whoever asks for the wording. ArgumentFaultText() turns the parser's two faults into usage
 * faults, so an unknown option or a lacking value is worded in one place.
 */
#include "UsageWords.h"

// lupdate reads Tr() as QCoreApplication::translate (-tr-function-alias).

std::string UsageFaultWording(TUsageFault fault) {
  using F = TUsageFault;
  // Each sentence stands as a literal inside its own Tr() call because lupdate collects texts by
  // reading the source; one put together at run time would not reach the catalogue. With no
  // default, a new fault without a case falls through to the empty text at the end.
  switch (fault) {
    case F::UnknownOption: return Tr("Usage", "nieznana opcja %1");
    case F::NeedsValue: return Tr("Usage", "%1 wymaga wartości");
    case F::NeedsFileName: return Tr("Usage", "%1 wymaga nazwy pliku");
    case F::GivenTwice: return Tr("Usage", "%1 podano więcej niż raz");
    case F::PortNeedsDevice: return Tr("Usage", "--port wymaga urządzenia");
    case F::PortTwice: return Tr("Usage", "--port podano więcej niż raz z tym samym urządzeniem %1");
    case F::YesAndNo: return Tr("Usage", "--yes i --no nie mogą być podane razem");
    case F::AnswersItself: return Tr("Usage", "--only-if-newer sam odpowiada na pytanie: nie przyjmuje --yes ani --no");
    case F::Sha256Digits:
      // A SHA-256 is 256 bits, four to a hexadecimal digit, hence 64 digits.
      return Tr("Usage", "--expect-sha256 przyjmuje 64 cyfry szesnastkowe, tak jak wypisuje je sha256sum");
    case F::CountNumber: return Tr("Usage", "--count przyjmuje liczbę całkowitą modułów od 1, a nie „%1”");
    // Two values, in this order: what the option accepts, then what was given. Swapped, the
    // sentence would offer the rejected language.
    case F::LanguageChoice: return Tr("Usage", "--lang przyjmuje %1, a nie „%2”");
    case F::TimeScaleNumber: return Tr("Usage", "--time-scale przyjmuje liczbę całkowitą od 1 do 999, a nie „%1”");
    case F::ParentConsoleStreams: return Tr("Usage", "--parent-console przyjmuje o, i, oi albo -");
    case F::TileForm: return Tr("Usage", "--tile przyjmuje N:ADAPTER");
    case F::HandledForm: return Tr("Usage", "--handled przyjmuje ADDRESS:A.B.C[:YYYY-MM-DD]");
    case F::ListPortsAlone: return Tr("Usage", "--list-ports nie przyjmuje portu ani --demo");
    case F::DemoAndPort: return Tr("Usage", "--demo i --port nie mogą być podane razem");
    case F::NoPort: return Tr("Usage", "brak portu: podaj --port DEVICE (albo --demo)");
    case F::IdentifyWritesNothing:
      return Tr("Usage", "--identify niczego nie zapisuje: nie przyjmuje --yes, --no ani --only-if-newer");
    case F::RepeatOnAPort:
      return Tr("Usage", "--repeat programuje moduły na porcie: nie przyjmuje --demo ani --identify");
    case F::CountForRepeat: return Tr("Usage", "--count jest dla --repeat");
    // One sentence serves three options, so it names them all and takes no value.
    case F::TileForRepeat: return Tr("Usage", "--events, --tile i --handled są dla --repeat na jednym porcie");
    case F::SignatureForPackage:
      return Tr("Usage", "--signature jest dla --package: pakiet wbudowany nie potrzebuje podpisu");
    case F::DemoPace: return Tr("Usage", "--demo ma własne tempo: --time-scale idzie z --fast-demo");
    case F::TimeScaleSimulated:
      // The value is the device that is not a pseudoterminal, not the time scale that was asked
      // for.
      return Tr("Usage", "--time-scale jest tylko dla modułu symulowanego, a %1 nie jest pseudoterminalem");
    // Takes both names as given, since two different names can lead to one device.
    case F::SameDevice: return Tr("Usage", "--port %1 i %2 prowadzą do tego samego urządzenia");
  }
  return {};
}

// Passes the option on as the value of the sentence: NeedsValue with "--count" tells that --count
// needs a value.
std::string ArgumentFaultText(TArgumentFault fault, const std::string& option) {
  switch (fault) {
    case TArgumentFault::UnknownOption: return UsageFaultText(TUsageFault::UnknownOption, option);
    case TArgumentFault::NeedsValue: return UsageFaultText(TUsageFault::NeedsValue, option);
  }
  // Reached just for a value outside the enumerators; the result is then empty.
  return {};
}

std::string UsageHead() { return Tr("Usage", "użycie:"); }

// Gives the description alone, without the option's name, so the caller has to set the two side by
// side.
std::string BenchHelpWording(TBenchHelp help) {
  using H = TBenchHelp;
  switch (help) {
    case H::About:
      // The line break is part of the text; a translation has to place its own so that the lines
      // keep a fitting width.
      return Tr("Usage",
                "Stanowisko serwisowe: kafelek na każdy adapter, moduł po module na każdym, tymi samymi\n"
                "przebiegami co vornflash-cli --repeat.");
    case H::Bench: return Tr("Usage", "stanowisko serwisowe: kafelek na każdy port, moduł po module na każdym");
    case H::Port: return Tr("Usage", "kafelek dla adaptera portu (więcej razy: kafelek na każdy)");
    case H::Package: return Tr("Usage", "pakiet, który dostaje każdy moduł (domyślnie wbudowany)");
    case H::OnlyIfNewer: return Tr("Usage", "zapisuje moduł tylko tam, gdzie pakiet jest nowszy niż jego program");
    case H::TrustedKey: return Tr("Usage", "ufa kluczowi publicznemu minisign (więcej razy: każdemu)");
    case H::Report: return Tr("Usage", "raport stanowiska, wiersz JSON na moduł (obok dziennik każdego kafelka)");
    case H::Start: return Tr("Usage", "uruchamia od razu wszystkie kafelki");
    case H::Language: return Tr("Usage", "język okna (domyślnie: język systemu)");
    case H::TimeScale: return Tr("Usage", "zegar protokołu N razy szybszy, tylko dla modułów symulowanych");
    // Tells two effects at once: the image is saved after each tile has shown what it does, and
    // the program then ends.
    case H::Screenshot: return Tr("Usage", "zapisuje obraz okna, gdy każdy kafelek pokazał, co robi, i kończy");
    case H::Help: return Tr("Usage", "ten tekst");
    case H::More: return Tr("Usage", "Więcej: vornflash --bench --help");
  }
  return {};
}
