#pragma once

#include <cstdint>
#include <span>
#include <string>

// Data built into the program, looked up by name, the way a resource of the
// program's own module is. Programs register what they carry at start-up.
void RegisterResource(const std::string& name, std::span<const std::uint8_t> bytes);
// Empty span when no resource of that name is registered.
std::span<const std::uint8_t> FindResource(const std::string& name);
