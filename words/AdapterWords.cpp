/*
 * Builds the advice on a slow USB adapter: AdapterLatencyVerdict decides whether there is any,
 * then a sentence on the delay and one on the remedy are joined and filled together.
 */
#include "AdapterWords.h"

#include "Words.h"

std::string AdapterLatencyHint(const TAdapterLatency& f) {
  if (!AdapterLatencyVerdict(f).hint) return {};
  std::string adapter = f.driver;
  // A driver "a" and a maker "b" give "a, b"; a maker alone gives "b" without the comma.
  if (!f.maker.empty()) adapter += (adapter.empty() ? "" : ", ") + f.maker;
  const std::string slow =
      f.timerMs ? Tr("Adapter",
                     "Adapter USB portu %1 (%2) przekazuje odpowiedzi modułu dopiero po %3 ms, więc zapis trwa "
                     "dłużej.")
                : Tr("Adapter",
                     "Adapter USB portu %1 (%2) przekazuje odpowiedzi modułu z opóźnieniem, więc zapis "
                     "trwa dłużej.");
  std::string how;
  switch (f.remedy) {
    case TAdapterLatency::TRemedy::None: break;
    case TAdapterLatency::TRemedy::Udev:
      how = Tr("Adapter",
               "Skrócenie do 1 ms do odłączenia adaptera: echo 1 | sudo tee "
               "/sys/bus/usb-serial/devices/%1/latency_timer; na stałe: reguła udev z README.");
      break;
    case TAdapterLatency::TRemedy::DeviceManager:
      how = Tr("Adapter",
               "Skrócenie do 1 ms: Menedżer urządzeń, Porty (COM i LPT), %1, Właściwości, Ustawienia portu, "
               "Zaawansowane, Latency Timer (msec): 1.");
      break;
  }
  // Both sentences are joined before Fill, so %1 is the port in either. timerMs is read only when
  // set, and the sentence used without it has no %3.
  return Fill(slow + (how.empty() ? "" : " " + how), f.port, adapter,
              f.timerMs ? std::to_string(*f.timerMs) : std::string());
}
