/*
 * Maps port names to /dev paths and back, and looks devices up by number, with PortPath settling
 * the spelling before either stat call.
 */
#include "PortNames.h"

#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// Numbers start at 1, so COM2 becomes ttyS1; a 0 would wrap around, which PortPath rules out
// beforehand.
std::string PortNameForNumber(const std::string&, unsigned long number) { return "ttyS" + std::to_string(number - 1); }

std::string PortPath(const std::string& deviceName) {
  if (!deviceName.empty() && deviceName[0] == '/') return deviceName;
  // COMn names the n-th standard serial port.
  if (deviceName.size() > 3 && (deviceName.compare(0, 3, "COM") == 0 || deviceName.compare(0, 3, "com") == 0)) {
    const std::string digits = deviceName.substr(3);
    // Five digits at most keep stoul in range; COM0 and COM1x fall through to /dev/ plus the name
    // unchanged.
    if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 6) {
      const unsigned long n = std::stoul(digits);
      if (n >= 1) return "/dev/" + PortNameForNumber(digits, n);
    }
  }
  return "/dev/" + deviceName;
}

// A name without the prefix comes back unchanged, which LockFileFor takes to mean no lock file.
std::string PortName(const std::string& deviceName) {
  return deviceName.rfind("/dev/", 0) == 0 ? deviceName.substr(5) : deviceName;
}

bool IsPseudoTerminal(const std::string& deviceName) {
  // Judged by the device itself, not by how it is named: "/dev/pts/../ttyS0"
  // is a real port.
  struct stat st {};
  if (::stat(PortPath(deviceName).c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned maj = major(st.st_rdev);
  return maj >= 136 && maj <= 143;  // Unix 98 pseudo-terminal slaves
}

std::string PortDeviceKey(const std::string& deviceName) {
  const std::string path = PortPath(deviceName);
  struct stat st {};
  // stat follows links, so a link and its target get the same key.
  if (::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode))
    return "device " + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
  std::error_code ec;
  const std::filesystem::path normal = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : normal.string();
}
