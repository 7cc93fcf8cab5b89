#pragma once

#include <ostream>

#include "TStepCode.h"

// Tests write step codes as the protocol's numbers: 18_step.
constexpr TStepCode operator""_step(unsigned long long value) { return static_cast<TStepCode>(value); }

inline void PrintTo(TStepCode code, std::ostream* os) { *os << static_cast<int>(Value(code)); }
