#pragma once

#include <cstdint>

#include "TFlashRun.h"

// What a gauge of the erase or the write panel does at a code.
enum class TGauge : std::uint8_t {
  Keep,
  Hidden,
  Running,  // shown and moving: the erase's over the step's limit, the write's by the records
  Full,     // the erase acknowledged
};

// What the wizard window does to its own controls at a code, beside the
// panel, Next, Break's caption and the clock the step table sets for every
// front end: whether Break and the port list can be used, the two gauges,
// and the erase panel's caption once the memory is erased.
struct TWindowStep {
  TSet Break = TSet::Keep;     // Break can be pressed
  TSet PortList = TSet::Keep;  // a port can be chosen from the list
  TGauge Erase = TGauge::Keep;
  TGauge Write = TGauge::Keep;
  bool Erased = false;  // the erase panel says that it is done
};

// The row of a code; a code without one leaves every control as it was.
const TWindowStep& WindowStep(TStepCode code);
