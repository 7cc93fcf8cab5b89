#pragma once

#include <windows.h>

#include <string>

#include "SerialDevice.h"

// The system's handle of a device opened by TSerialDevice::Open, for code
// that asks the system itself about the port; INVALID_HANDLE_VALUE for any
// other device.
HANDLE NativeHandleOf(const TSerialDevice& device);

// Whether a call on an open port that failed with this error means that the
// device is no longer there (unplugged, removed, its far end closed).
bool MeansDeviceGone(DWORD code);

// Whether a port that would not open is not there at all (no such name, an
// adapter removed), as against busy in another program or refused.
bool OpenErrorMeansAbsent(DWORD code);

// Whether a read or write that failed with this error shows by itself that
// the device is gone. The errors that a present device also gives now and
// then (a driver's passing failure, a port busy resetting) show it only when
// a second look at the port fails too, so that one such failure does not end
// a run that would have resent its frame.
bool TransferErrorShowsDeviceGone(DWORD code);

// What tells the device behind an open handle apart from another that later
// takes the same name: the system's device object and what the driver says
// of itself. Empty when the system tells nothing.
std::string DeviceIdentity(HANDLE handle, const std::string& deviceName);

// The system's text for an error, without the trailing full stop.
std::string SystemMessage(DWORD code);
