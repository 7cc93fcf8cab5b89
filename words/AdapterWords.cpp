/*
 * Builds one line of advice about a USB adapter's latency timer, or an empty string when the
 * verdict on the facts asks for no hint. A sentence about the delay comes first and the remedy's
 * sentence, if there is one, follows after a space. The placeholders stay in both until the joined
 * text is filled in one pass, so %1 in either half becomes the port.
 */
#include "AdapterWords.h"

#include "Words.h"

namespace {

// Every %1, %2 and %3 of a text: a text may name the port twice.
std::string FillAll(std::string text, const std::string (&values)[3]) {
  // Moves past each inserted value, so a percent sign inside a value is never expanded. With port
  // COM3, "%1 (%2)" becomes "COM3 (%2)" and the search resumes at index 4.
  for (std::size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size(); at = text.find('%', at)) {
    const char digit = text[at + 1];
    if (digit < '1' || digit > '3') {
      ++at;
      continue;
    }
    const std::string& value = values[digit - '1'];
    text.replace(at, 2, value);
    at += value.size();
  }
  return text;
}

}  // namespace

std::string AdapterLatencyHint(const TAdapterLatency& f) {
  if (!AdapterLatencyVerdict(f).hint) return {};
  std::string adapter = f.driver;
  if (!f.maker.empty()) adapter += (adapter.empty() ? "" : ", ") + f.maker;
  const std::string values[3] = {f.port, adapter, f.timerMs ? std::to_string(*f.timerMs) : std::string()};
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
  return FillAll(slow + (how.empty() ? "" : " " + how), values);
}
