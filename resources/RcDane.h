#pragma once

#include <cstdint>
#include <span>
#include <string>

// The built-in firmware package, made at build time.
std::span<const std::uint8_t> RcDaneBytes();

// Makes the built-in package known to the loader under the name RC_DANE.
void RegisterBuiltinPackage();

// The built-in package's version text, as the loader reads it.
std::string BuiltinPackageVersion();
