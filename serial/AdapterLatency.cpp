#include "AdapterLatency.h"

namespace {

std::string Named(const TAdapterLatency& f) {
  std::string name = f.driver.empty() ? std::string("unknown driver") : f.driver;
  if (!f.maker.empty()) name += ", " + f.maker;
  return name;
}

}  // namespace

TLatencyVerdict AdapterLatencyVerdict(const TAdapterLatency& f) {
  using K = TAdapterLatency::TKind;
  using R = TAdapterLatency::TRequest;
  const std::string port = "Port " + f.port + ": ";
  TLatencyVerdict v;
  switch (f.kind) {
    case K::Unknown:
      // A pseudo-terminal, or a system that says nothing: no adapter holds
      // its bytes. It opens as it always did, without a word; only a driver
      // that granted the low-latency mode is worth a line.
      if (f.request == R::Granted) v.logLine = port + "low-latency mode asked of its driver";
      return v;
    case K::NotUsb: return v;  // a port of the computer opens as it always did
    case K::OtherAdapter:
      v.logLine = port + "adapter (" + Named(f) + ") without a latency timer to read, left as it is";
      return v;
    case K::TimerAdapter: break;
  }
  const std::string adapter = port + "USB adapter (" + Named(f) + ")";
  if (f.request == R::Refused) {
    v.hint = true;
    v.logLine = adapter + ": the driver refused the low-latency mode (" + f.requestErrorText + ")";
    if (f.timerMs) v.logLine += ", latency timer " + std::to_string(*f.timerMs) + " ms";
    return v;
  }
  if (!f.timerMs) {
    v.logLine = adapter + ": latency timer unknown";
    return v;
  }
  const std::string timer = ", latency timer " + std::to_string(*f.timerMs) + " ms";
  if (*f.timerMs > kLatencyTimerAcceptableMs) {
    v.hint = true;
    v.logLine = adapter + timer + ": answers reach the program late, writing takes longer";
    return v;
  }
  v.logLine = adapter + timer + (f.request == R::Granted ? " (low-latency mode asked for)" : "");
  return v;
}
