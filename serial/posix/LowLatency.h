#pragma once

#include <functional>
#include <optional>
#include <string>

#include <linux/serial.h>

// The serial driver's low-latency mode (ASYNC_LOW_LATENCY, which FTDI's
// driver turns into a 1 ms latency timer), asked for while a port is open
// and given back as it was at its close. An ordinary member of dialout may
// ask; drivers without the serial ioctls (a pseudo-terminal) refuse.
struct TSerialIoctls {
  // Each answers 0 or -1 with errno set, like the ioctls themselves.
  std::function<int(serial_struct&)> get;
  std::function<int(const serial_struct&)> set;
  static TSerialIoctls OfDescriptor(int fd);
};

struct TLowLatencyRequest {
  enum class TResult { Granted, AlreadySet, Refused } result = TResult::Refused;
  int error = 0;  // the system's error number of a refusal
  std::string errorText;
  // The flags to restore at close; none when nothing was changed.
  std::optional<int> restoreFlags;
};

TLowLatencyRequest RequestLowLatency(const TSerialIoctls& io);
// Puts the flags back as they were; a failure changes nothing more.
void RestoreLowLatency(const TSerialIoctls& io, int flags);
