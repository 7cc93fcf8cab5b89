#include "PortLatency.h"

#include "SysfsPort.h"

namespace {

using K = TAdapterLatency::TKind;
using R = TAdapterLatency::TRequest;

void Ask(const TSerialIoctls& io, TAdapterLatency& facts, std::optional<int>& restoreFlags) {
  const TLowLatencyRequest request = RequestLowLatency(io);
  switch (request.result) {
    case TLowLatencyRequest::TResult::Granted: facts.request = R::Granted; break;
    case TLowLatencyRequest::TResult::AlreadySet: facts.request = R::AlreadySet; break;
    case TLowLatencyRequest::TResult::Refused:
      facts.request = R::Refused;
      facts.requestError = request.error;
      facts.requestErrorText = request.errorText;
      break;
  }
  restoreFlags = request.restoreFlags;
}

}  // namespace

TAdapterLatency LowerPortLatency(const TSerialIoctls& io, const std::filesystem::path& sysRoot, unsigned major,
                                 unsigned minor, const std::string& portName, std::optional<int>& restoreFlags) {
  restoreFlags.reset();
  TAdapterLatency facts;
  facts.port = portName;
  const TSysfsPort port = ReadSysfsPort(sysRoot, major, minor);
  // The kernel's name of the tty (ttyUSB0), which its sysfs folders carry.
  if (!port.ttyName.empty()) facts.port = port.ttyName;
  facts.driver = port.driver;
  facts.maker = port.maker;
  if (!port.found) {
    // Nothing known of the device: a driver with the serial ioctls grants
    // the mode, anything else (a pseudo-terminal) refuses it, harmlessly.
    facts.kind = K::Unknown;
    Ask(io, facts, restoreFlags);
    return facts;
  }
  if (!port.usb) {
    facts.kind = K::NotUsb;
    return facts;
  }
  if (port.timerFile.empty()) {
    facts.kind = K::OtherAdapter;
    return facts;
  }
  facts.kind = K::TimerAdapter;
  facts.remedy = TAdapterLatency::TRemedy::Udev;
  facts.timerMs = port.timerMs;
  if (facts.timerMs && *facts.timerMs <= kLatencyTimerAcceptableMs) return facts;  // set short already (udev)
  Ask(io, facts, restoreFlags);
  if (facts.request != R::Refused) facts.timerMs = ReadLatencyTimer(port.timerFile);
  return facts;
}
