#pragma once

#include <string>
#include <vector>

// Replaces `list` with the names of the serial ports the system knows
// (ttyUSB0, ttyS0, ... on Linux; COM1 ... on Windows).
void GetSerialPorts(std::vector<std::string>& list);
