#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Replaces `list` with the names of the serial ports the system knows
// (ttyUSB0, ttyS0, ... on Linux; COM1 ... on Windows).
void GetSerialPorts(std::vector<std::string>& list);

// A port with what the system knows of it; empty texts and zero ids where
// it knows nothing.
struct TPortInfo {
  std::string Name, Description, Manufacturer, SerialNumber;
  std::uint16_t VendorId = 0, ProductId = 0;
};
std::vector<TPortInfo> GetSerialPortInfos();

// One line for a port: its name first (so that scripts can cut it), then
// what is known of it, separated by tabs; USB ids as vvvv:pppp in hex.
std::string PortLine(const TPortInfo& port);
