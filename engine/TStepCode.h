#pragma once

#include <cstdint>

// The step numbering shared by the engine and the window, 1 to 31. Codes
// are written as plain numbers throughout, as in the step table.
using TStepCode = std::uint8_t;
