#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "AdapterLatency.h"
#include "LowLatency.h"

// At a port's open: what sits behind it and, for a USB adapter with a
// latency timer above the acceptable, the driver's low-latency mode asked
// for. A serial port of the computer and other adapters are left as they
// are. `portName` names the port where sysfs does not (a pseudo-terminal's
// path). `restoreFlags` receives what the close gives back.
TAdapterLatency LowerPortLatency(const TSerialIoctls& io, const std::filesystem::path& sysRoot, unsigned major,
                                 unsigned minor, const std::string& portName, std::optional<int>& restoreFlags);
