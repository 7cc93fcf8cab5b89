/*
 * Routes a port name by its prefix, either to an opener registered in the program or to the
 * system. The map of openers is shared between threads and is touched only under its lock.
 */
#include "DeviceRegistry.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <stdexcept>

namespace {

bool HasPrefix(const std::string& name) { return name.rfind(kInProgramPortPrefix, 0) == 0; }

// Registered on the main thread, opened from the worker's.
struct TRegistry {
  std::mutex lock;
  std::map<std::string, TDeviceOpener> openers;
};

// Built on first use, so a registration made during static initialisation already finds it.
TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

}  // namespace

void RegisterDevice(const std::string& name, TDeviceOpener opener) {
  if (!HasPrefix(name))
    throw std::invalid_argument("an in-program port name must begin with " + std::string(kInProgramPortPrefix) + ": " +
                                name);
  std::lock_guard<std::mutex> guard(Registry().lock);
  Registry().openers[name] = std::move(opener);
}

void UnregisterDevice(const std::string& name) {
  std::lock_guard<std::mutex> guard(Registry().lock);
  Registry().openers.erase(name);
}

std::shared_ptr<TSerialDevice> OpenSerialDevice(const std::string& name, TSerialDevice::TOpenError& error) {
  if (!HasPrefix(name)) return TSerialDevice::Open(name, error);
  TDeviceOpener opener;
  {
    std::lock_guard<std::mutex> guard(Registry().lock);
    const auto found = Registry().openers.find(name);
    // Copied, so that the opener runs after the lock is released and may itself register or
    // unregister a device without a deadlock.
    if (found != Registry().openers.end()) opener = found->second;
  }
  if (!opener) {
    // A prefixed name is not passed on to the system, even with nothing registered under it.
    error = {ENOENT, "no such simulated port in this program", TSerialDevice::TOpenFailureKind::NotFound};
    return nullptr;
  }
  return opener(error);
}
