#pragma once

#include <string>

// How ports are named on this system, in one place: the port list, the
// window's C=n, the command line and the port's open all go by these.

// The path the system opens the port by: on Linux the name under /dev/
// (COMn the PC's n-th port, as PortNameForNumber names it; a path as it
// is); on Windows the name in the device namespace (\\.\COM12), the only
// form in which ports above COM9 open.
std::string PortPath(const std::string& deviceName);

// The port's name as the port list shows it and the operator gives it, from
// any name the program accepts: PortPath's inverse (on Linux /dev/ttyUSB0
// gives ttyUSB0 and /dev/serial/by-id/x gives serial/by-id/x, a path
// elsewhere stays as it is; on Windows \\.\COM12 gives COM12).
std::string PortName(const std::string& deviceName);

// The port that the number `number` (written as `written`) names on this
// system: COMn on Windows, with the number as written; ttyS(n-1) on Linux,
// where the first serial port is ttyS0 (the device COMn names on a PC).
std::string PortNameForNumber(const std::string& written, unsigned long number);

// True when the port names a pseudo-terminal (followed through links), the
// only kind of line a simulated module is served on.
bool IsPseudoTerminal(const std::string& deviceName);

// What the port reaches, so that two names of one device compare equal:
// on Linux the device's number (through links, "COMn" and names without
// "/dev/" included) where it exists, else its path; on Windows the name
// without its device-namespace prefix, in capitals.
std::string PortDeviceKey(const std::string& deviceName);
