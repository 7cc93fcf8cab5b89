#include "UsageWords.h"

// lupdate reads Tr() as QCoreApplication::translate (-tr-function-alias).

std::string UsageFaultWording(TUsageFault fault) {
  using F = TUsageFault;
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
      return Tr("Usage", "--expect-sha256 przyjmuje 64 cyfry szesnastkowe, tak jak wypisuje je sha256sum");
    case F::CountNumber: return Tr("Usage", "--count przyjmuje liczbę całkowitą modułów od 1, a nie „%1”");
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
    case F::TileForRepeat: return Tr("Usage", "--events, --tile i --handled są dla --repeat na jednym porcie");
    case F::SignatureForPackage:
      return Tr("Usage", "--signature jest dla --package: pakiet wbudowany nie potrzebuje podpisu");
    case F::DemoPace: return Tr("Usage", "--demo ma własne tempo: --time-scale idzie z --fast-demo");
    case F::TimeScaleSimulated:
      return Tr("Usage", "--time-scale jest tylko dla modułu symulowanego, a %1 nie jest pseudoterminalem");
    case F::SameDevice: return Tr("Usage", "--port %1 i %2 prowadzą do tego samego urządzenia");
  }
  return {};
}

std::string ArgumentFaultText(TArgumentFault fault, const std::string& option) {
  switch (fault) {
    case TArgumentFault::UnknownOption: return UsageFaultText(TUsageFault::UnknownOption, option);
    case TArgumentFault::NeedsValue: return UsageFaultText(TUsageFault::NeedsValue, option);
  }
  return {};
}
