/*
 * Maps names to byte spans under a mutex. Only the view is stored, so the bytes must outlive their
 * use here; registering a name again replaces its span.
 */
#include "Resources.h"

#include <map>
#include <mutex>

namespace {
std::mutex gLock;
// Built on first use, so a registration during static initialisation finds the map ready.
std::map<std::string, std::span<const std::uint8_t>>& Table() {
  static std::map<std::string, std::span<const std::uint8_t>> table;
  return table;
}
}  // namespace

void RegisterResource(const std::string& name, std::span<const std::uint8_t> bytes) {
  std::lock_guard<std::mutex> guard(gLock);
  Table()[name] = bytes;
}

std::span<const std::uint8_t> FindResource(const std::string& name) {
  std::lock_guard<std::mutex> guard(gLock);
  auto it = Table().find(name);
  return it == Table().end() ? std::span<const std::uint8_t>{} : it->second;
}
