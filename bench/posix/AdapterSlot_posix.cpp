// udev's names for a serial adapter: /dev/serial/by-id/<bus>-<maker>_<model>_<serial>-if<nn>-port<n>
// for the adapter itself, /dev/serial/by-path/<bus path> for the socket it
// is plugged into; both are links to the tty it has now.
#include "../AdapterSlot.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "PortNames.h"

namespace fs = std::filesystem;

namespace {

// The links of `folder` that reach the device `key`, by name.
std::vector<fs::path> LinksTo(const fs::path& folder, const std::string& key) {
  std::vector<fs::path> links;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_symlink(ec) && PortDeviceKey(it->path().string()) == key) links.push_back(it->path());
  std::sort(links.begin(), links.end());
  return links;
}

// Named there, or reaching there: /dev/serial/by-id/x names its adapter
// whether or not the adapter (and the folder) is there now.
bool InFolder(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  return path.parent_path().lexically_normal() == folder.lexically_normal() ||
         fs::equivalent(path.parent_path(), folder, ec);
}

}  // namespace

TAdapterNaming SystemAdapterNaming() { return {"/dev/serial"}; }

TAdapterSlot SlotOfPort(const std::string& port, const TAdapterNaming& naming) {
  const fs::path path = PortPath(port);
  const fs::path root = naming.Root;
  for (const char* kind : {"by-id", "by-path"})
    if (InFolder(path, root / kind)) return {path.string(), path.filename().string()};
  const std::string key = PortDeviceKey(path.string());
  for (const char* kind : {"by-id", "by-path"}) {
    const std::vector<fs::path> links = LinksTo(root / kind, key);
    if (!links.empty()) return {links.front().string(), links.front().filename().string()};
  }
  return {path.string(), port};
}

std::string PortOfSlot(const TAdapterSlot& slot, const TAdapterNaming&) {
  std::error_code ec;
  // A link names the device it leads to now; a device names itself.
  const fs::path device = fs::canonical(slot.Key, ec);
  if (ec || !fs::exists(fs::status(device, ec))) return {};
  return device.string();
}
