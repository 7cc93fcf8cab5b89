#include "SysfsPort.h"

#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (in) std::getline(in, line);
  return line;
}

// The name a sysfs link points at (a driver's, a subsystem's); empty when
// there is no such link.
std::string LinkName(const fs::path& link) {
  std::error_code ec;
  const fs::path target = fs::canonical(link, ec);
  return ec ? std::string() : target.filename().string();
}

}  // namespace

std::optional<std::uint32_t> ReadLatencyTimer(const fs::path& timerFile) {
  const std::string text = FirstLine(timerFile);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6) return std::nullopt;
  return static_cast<std::uint32_t>(std::stoul(text));
}

TSysfsPort ReadSysfsPort(const fs::path& sysRoot, unsigned major, unsigned minor) {
  TSysfsPort port;
  std::error_code ec;
  const fs::path root = fs::canonical(sysRoot, ec);
  if (ec) return port;
  const fs::path tty = fs::canonical(root / "dev" / "char" / (std::to_string(major) + ":" + std::to_string(minor)), ec);
  if (ec) return port;
  port.found = true;
  port.ttyName = tty.filename().string();
  // The tty's device is the port's own node of its driver: the usb-serial
  // port of an adapter, the platform or PnP device of a built-in port.
  const fs::path device = fs::canonical(tty / "device", ec);
  if (ec) return port;
  port.driver = LinkName(device / "driver");
  if (fs::exists(device / "latency_timer", ec)) {
    port.timerFile = device / "latency_timer";
    port.timerMs = ReadLatencyTimer(port.timerFile);
  }
  // The USB device it hangs from, a few levels up (above its interface),
  // says who made it where its maker gave a name.
  for (fs::path dir = device; dir != root && dir.has_relative_path(); dir = dir.parent_path()) {
    if (LinkName(dir / "subsystem") != "usb") continue;
    port.usb = true;
    if (fs::exists(dir / "idVendor", ec)) {
      port.maker = FirstLine(dir / "manufacturer");
      break;
    }
  }
  return port;
}
