#include "PortNames.h"

#include <cctype>

std::string PortNameForNumber(const std::string& written, unsigned long) { return "COM" + written; }

std::string PortPath(const std::string& deviceName) {
  return deviceName.rfind("\\\\.\\", 0) == 0 ? deviceName : "\\\\.\\" + deviceName;
}

std::string PortName(const std::string& deviceName) {
  return deviceName.rfind("\\\\.\\", 0) == 0 ? deviceName.substr(4) : deviceName;
}

// Windows has no pseudo-terminals: every COM port may be a real module.
bool IsPseudoTerminal(const std::string&) { return false; }

std::string PortDeviceKey(const std::string& deviceName) {
  std::string key = PortName(deviceName);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}
