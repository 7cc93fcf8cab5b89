#pragma once

#include <functional>
#include <memory>
#include <string>

#include "SerialDevice.h"

// Serial devices that live inside the program (a simulated module) rather
// than in the system, each reached by a name of its own. Their names begin
// with kInProgramPortPrefix, which no system gives a port, so that they never
// hide a real one. Front ends register them at start-up.
inline constexpr char kInProgramPortPrefix[] = "sim:";

using TDeviceOpener = std::function<std::shared_ptr<TSerialDevice>(TSerialDevice::TOpenError& error)>;

// Replaces what the name reached before; throws std::invalid_argument for a
// name without the prefix.
void RegisterDevice(const std::string& name, TDeviceOpener opener);
void UnregisterDevice(const std::string& name);

// The device a port name reaches: a registered one for a name with the
// prefix, the system's otherwise.
std::shared_ptr<TSerialDevice> OpenSerialDevice(const std::string& name, TSerialDevice::TOpenError& error);
