#pragma once

#include <cstdint>
#include <span>

// The built-in firmware package, made at build time.
std::span<const std::uint8_t> RcDaneBytes();

// Makes the built-in package known to the loader under the name RC_DANE.
void RegisterBuiltinPackage();
