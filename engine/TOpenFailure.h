#pragma once

#include <string>

#include "SerialDevice.h"

// A port that would not open: why, as every system has it, and the
// system's error number and words.
using TOpenFailureKind = TSerialDevice::TOpenFailureKind;
struct TOpenFailure {
  TOpenFailureKind kind = TOpenFailureKind::Other;
  int code = 0;
  std::string reason;
};
