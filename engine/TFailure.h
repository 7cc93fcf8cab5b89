#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ModuleIdent.h"
#include "TStepCode.h"
#include "UTools.h"

// Why a run ended in an error, or why its restart went unconfirmed, as
// facts with their numbers. words/ words them, for the operator and for
// the record (the diagnostic log and the report).
enum class TFailureKind {
  None,
  NoModule,            // neither a program nor a boot loader answered at any address
  OtherDevices,        // only programs of another device type answered (Others)
  NoAnswer,            // a step's limit passed without its answer (Step, LimitMs, Sends, CameInstead)
  LoaderVersion,       // the boot loader is of another version (Found, Expected)
  RestartUnconfirmed,  // every record written, the restart's answer never came (LimitMs, Sends)
  PortGone,            // the adapter was pulled or the port vanished
  PortReplaced,        // the port's name now reaches another device
  PortNotReopened,     // the device is there but the port would not open again (SystemWords)
  EventsStopped,       // the serial port stopped reporting received bytes
};
inline constexpr TFailureKind kLastFailureKind = TFailureKind::EventsStopped;

struct TFailure {
  TFailure() = default;
  explicit TFailure(TFailureKind kind) : Kind(kind) {}

  TFailureKind Kind = TFailureKind::None;
  TStepCode Step = TStepCode::None;  // the step that failed
  std::uint32_t LimitMs = 0;
  std::int32_t Sends = 0;
  std::int32_t Record = 0, Records = 0;  // a record not acknowledged: which (from 1) of how many
  TBytes CameInstead;                    // the first bytes that came instead of the answer
  bool MoreCame = false;                 // more than those came
  std::uint8_t Found = 0, Expected = 0;  // the boot loader's version byte
  std::vector<TOtherDevice> Others;
  std::string PackageType;  // the device type the package is for
  std::string SystemWords;  // the system's own words, where it gave some
};

// How many received bytes a failure keeps as what came instead.
inline constexpr std::size_t kCameInsteadShown = 16;

// What came instead as hex, "FF FF FF FF ..." where more came.
std::string CameInsteadText(const TFailure& failure);
// The received bytes as a failure keeps them.
void KeepCameInstead(const TBytes& received, TFailure& failure);
