#pragma once

#include <cstdint>
#include <string>

// What a running sequence shows beside its clock, in the operator's
// language.

// The time writing still needs, whole seconds: "zostało 1:23".
std::string TimeLeftText(std::int64_t seconds);
// The address the scan asks now, 0 to 15 (shown from 1): "adres 3 z 16";
// `loader` for the boot loader's scan.
std::string ScanAddressText(std::uint8_t address, bool loader);
