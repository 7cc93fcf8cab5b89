#include "PortNames.h"

#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "SerialDevice.h"

std::string PortNameForNumber(const std::string&, unsigned long number) { return "ttyS" + std::to_string(number - 1); }

bool IsPseudoTerminal(const std::string& deviceName) {
  // Judged by the device itself, not by how it is named: "/dev/pts/../ttyS0"
  // is a real port.
  struct stat st {};
  if (::stat(TSerialDevice::PathOf(deviceName).c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned maj = major(st.st_rdev);
  return maj >= 136 && maj <= 143;  // Unix 98 pseudo-terminal slaves
}

std::string PortDeviceKey(const std::string& deviceName) {
  const std::string path = TSerialDevice::PathOf(deviceName);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode))
    return "device " + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
  std::error_code ec;
  const std::filesystem::path normal = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : normal.string();
}
