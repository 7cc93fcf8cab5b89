#include "LowLatency.h"

#include <cerrno>
#include <cstring>
#include <sys/ioctl.h>

TSerialIoctls TSerialIoctls::OfDescriptor(int fd) {
  return {[fd](serial_struct& s) { return ::ioctl(fd, TIOCGSERIAL, &s); },
          [fd](const serial_struct& s) { return ::ioctl(fd, TIOCSSERIAL, &s); }};
}

namespace {

TLowLatencyRequest Refused(int error) {
  TLowLatencyRequest r;
  r.result = TLowLatencyRequest::TResult::Refused;
  r.error = error;
  r.errorText = std::strerror(error);
  return r;
}

}  // namespace

TLowLatencyRequest RequestLowLatency(const TSerialIoctls& io) {
  serial_struct s{};
  if (io.get(s) != 0) return Refused(errno);
  TLowLatencyRequest r;
  if (s.flags & ASYNC_LOW_LATENCY) {
    r.result = TLowLatencyRequest::TResult::AlreadySet;
    return r;
  }
  // Everything else goes back exactly as the driver gave it.
  const int before = s.flags;
  s.flags |= ASYNC_LOW_LATENCY;
  if (io.set(s) != 0) return Refused(errno);
  r.result = TLowLatencyRequest::TResult::Granted;
  r.restoreFlags = before;
  return r;
}

void RestoreLowLatency(const TSerialIoctls& io, int flags) {
  serial_struct s{};
  if (io.get(s) != 0) return;
  // Only the low-latency bit is ours to give back; whatever else changed
  // meanwhile stays.
  s.flags = (s.flags & ~ASYNC_LOW_LATENCY) | (flags & ASYNC_LOW_LATENCY);
  io.set(s);
}
