#pragma once

// The system defines the serial event mask bits, line error flags and modem
// status bits under these names and with these values.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
