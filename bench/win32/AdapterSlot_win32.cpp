// Windows names a USB adapter beside its COM name in the device's registry
// entry, Enum\<bus>\<device>\<instance>: its Device Parameters hold the COM
// name (PortName). The instance is the adapter's serial number where it has
// one (FTDI's bus puts the serial number in the device's name too); where it
// has none the system makes one up (with '&' in it) that changes with the
// socket, and LocationInformation names the socket. The values of
// HARDWARE\DEVICEMAP\SERIALCOMM are the ports present now. Everything is only
// read.
#include "../AdapterSlot.h"

#include <windows.h>

#include <cwctype>
#include <optional>
#include <vector>

#include "PortNames.h"
#include "Utf16.h"

namespace {

class TKey {
 public:
  TKey(HKEY parent, const std::wstring& path) {
    if (parent == nullptr || ::RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &FKey) != ERROR_SUCCESS) FKey = nullptr;
  }
  ~TKey() {
    if (FKey) ::RegCloseKey(FKey);
  }
  TKey(const TKey&) = delete;
  TKey& operator=(const TKey&) = delete;
  HKEY get() const { return FKey; }

  std::vector<std::wstring> subkeys() const {
    std::vector<std::wstring> names;
    for (DWORD i = 0; FKey; ++i) {
      wchar_t name[256];
      DWORD length = static_cast<DWORD>(std::size(name));
      const LONG result = ::RegEnumKeyExW(FKey, i, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (result == ERROR_NO_MORE_ITEMS) break;
      if (result == ERROR_SUCCESS) names.emplace_back(name, length);
    }
    return names;
  }
  std::wstring text(const wchar_t* name) const {
    wchar_t data[512];
    DWORD bytes = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    if (!FKey ||
        ::RegQueryValueExW(FKey, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
      return {};
    std::wstring value(data, bytes / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    return value;
  }
  // The text data of every value (SERIALCOMM: the ports present).
  std::vector<std::wstring> texts() const {
    std::vector<std::wstring> all;
    for (DWORD i = 0; FKey; ++i) {
      wchar_t name[256];
      DWORD nameLength = static_cast<DWORD>(std::size(name));
      wchar_t data[256];
      DWORD bytes = sizeof data - sizeof(wchar_t);
      DWORD type = 0;
      const LONG result =
          ::RegEnumValueW(FKey, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes);
      if (result == ERROR_NO_MORE_ITEMS) break;
      if (result != ERROR_SUCCESS || type != REG_SZ) continue;
      std::wstring value(data, bytes / sizeof(wchar_t));
      while (!value.empty() && value.back() == L'\0') value.pop_back();
      all.push_back(value);
    }
    return all;
  }

 private:
  HKEY FKey = nullptr;
};

// Where the system's keys are, or a test's under HKEY_CURRENT_USER.
struct TPlaces {
  explicit TPlaces(const TAdapterNaming& naming)
      : Enum(naming.Root.empty() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
             naming.Root.empty() ? L"SYSTEM\\CurrentControlSet\\Enum" : Widen(naming.Root) + L"\\Enum"),
        SerialComm(naming.Root.empty() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                   naming.Root.empty() ? L"HARDWARE\\DEVICEMAP\\SERIALCOMM" : Widen(naming.Root) + L"\\SERIALCOMM") {}
  TKey Enum, SerialComm;
};

bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  return true;
}

// COM5 as the port list and the open name it: without \\.\ in front.
std::wstring ComName(const std::string& port) { return Widen(PortName(port)); }

// A serial port's device in the registry, and what its slot is.
struct TAdapter {
  std::wstring Port;
  TAdapterSlot Slot;
};

TAdapter AdapterOf(const std::wstring& bus, const std::wstring& device, const std::wstring& instance,
                   const TKey& instanceKey, const std::wstring& port) {
  const bool serialNumber = instance.find(L'&') == std::wstring::npos;
  const std::wstring location = instanceKey.text(L"LocationInformation");
  std::wstring key = bus + L"\\" + device + L"\\" + instance;
  // FTDI's bus names the device VID_0403+PID_6001+<serial number><port letter>.
  const auto plus = device.rfind(L'+');
  std::wstring which = plus != std::wstring::npos ? device.substr(plus + 1) : instance;
  if (!serialNumber && !location.empty()) {
    key = bus + L"\\" + device + L"@" + location;
    which = location;
  }
  // Its name as Device Manager shows it, without the COM name it has today.
  std::wstring name = instanceKey.text(L"FriendlyName");
  if (const auto open = name.rfind(L" (COM"); open != std::wstring::npos) name.erase(open);
  if (name.empty()) name = device;
  return {port, {Narrow(key), Narrow(name + L" " + which)}};
}

std::vector<TAdapter> Adapters(const TKey& enumKey) {
  std::vector<TAdapter> adapters;
  for (const wchar_t* bus : {L"USB", L"FTDIBUS"}) {
    const TKey busKey(enumKey.get(), bus);
    for (const std::wstring& device : busKey.subkeys()) {
      const TKey deviceKey(busKey.get(), device);
      for (const std::wstring& instance : deviceKey.subkeys()) {
        const TKey instanceKey(deviceKey.get(), instance);
        const TKey parameters(instanceKey.get(), L"Device Parameters");
        const std::wstring port = parameters.text(L"PortName");
        if (!port.empty()) adapters.push_back(AdapterOf(bus, device, instance, instanceKey, port));
      }
    }
  }
  return adapters;
}

bool Present(const TKey& serialComm, const std::wstring& port) {
  for (const std::wstring& present : serialComm.texts())
    if (SameName(present, port)) return true;
  return false;
}

}  // namespace

TAdapterNaming SystemAdapterNaming() { return {}; }

TAdapterSlot SlotOfPort(const std::string& port, const TAdapterNaming& naming) {
  const TPlaces places(naming);
  const std::wstring name = ComName(port);
  for (const TAdapter& adapter : Adapters(places.Enum))
    if (SameName(adapter.Port, name)) return adapter.Slot;
  return {Narrow(name), Narrow(name)};
}

std::string PortOfSlot(const TAdapterSlot& slot, const TAdapterNaming& naming) {
  const TPlaces places(naming);
  for (const TAdapter& adapter : Adapters(places.Enum))
    if (adapter.Slot.Key == slot.Key) return Present(places.SerialComm, adapter.Port) ? Narrow(adapter.Port) : "";
  // A port the registry names no adapter for (the PC's own, one of a driver
  // that names none) is its own name, as a device that is always there;
  // whether it opens is its run's to find.
  return slot.Key;
}
