#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// What sysfs tells of the hardware behind a character device: whether it
// sits on USB, its driver, its maker and, for drivers that have one (FTDI's
// ftdi_sio), the latency timer's file and value.
struct TSysfsPort {
  bool found = false;   // sysfs knows the device (a pseudo-terminal is not there)
  std::string ttyName;  // the kernel's name of the tty (ttyUSB0)
  bool usb = false;
  std::string driver;
  std::string maker;
  std::filesystem::path timerFile;  // empty: the driver has no latency timer
  std::optional<std::uint32_t> timerMs;
};

// `sysRoot` is /sys on a running system; tests hand in a folder of their own.
TSysfsPort ReadSysfsPort(const std::filesystem::path& sysRoot, unsigned major, unsigned minor);
// The latency timer's value in ms; none where the file cannot be read.
std::optional<std::uint32_t> ReadLatencyTimer(const std::filesystem::path& timerFile);
