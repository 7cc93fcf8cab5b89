#pragma once

#include <windows.h>

#include <string>

#include "AdapterLatency.h"

// What the registry tells of the adapter behind a COM port, only read:
// FTDI's driver keeps each port's settings under its bus key
// (Enum\FTDIBUS\<device>\<instance>\Device Parameters, with the port's
// PortName and its LatencyTimer in ms); every driver names its device
// object beside the COM name in HARDWARE\DEVICEMAP\SERIALCOMM.
// `ftdiBus` is HKLM\SYSTEM\CurrentControlSet\Enum\FTDIBUS and `serialComm`
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, opened for reading, or null where
// they are missing; tests hand in keys of their own.
TAdapterLatency RegistryAdapterLatency(HKEY ftdiBus, HKEY serialComm, const std::string& portName);

// The same from the system's own keys.
TAdapterLatency SystemAdapterLatency(const std::string& portName);
