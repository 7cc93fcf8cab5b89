/*
 * Finds out which driver serves a COM port, and for an FTDI port also its maker and latency timer.
 * The FTDI bus key is searched first, two levels deep, and a match there settles the answer.
 * Otherwise the port is looked up among the system's serial device objects, and the driver's name
 * is cut out of the object's name. The lookup works on keys handed to it and leaves them open,
 * while the system variant opens both, runs the lookup and closes them.
 */
#include "FtdiRegistry.h"

#include <cwctype>
#include <optional>

#include "Utf16.h"

namespace {

using K = TAdapterLatency::TKind;

std::optional<std::wstring> Text(HKEY key, const wchar_t* name) {
  wchar_t data[512];
  // One character is held back from the buffer. A value that does not fit in the rest fails the
  // query and counts as missing.
  DWORD bytes = sizeof data - sizeof(wchar_t);
  DWORD type = 0;
  if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return std::nullopt;
  // The byte count includes a stored terminator: "COM3" may come as 10 bytes, so 5 characters,
  // which the loop trims to 4.
  std::wstring text(data, bytes / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

// A missing value or one of another type gives none, so it can be told from a stored 0.
std::optional<std::uint32_t> Number(HKEY key, const wchar_t* name) {
  DWORD value = 0;
  DWORD bytes = sizeof value;
  DWORD type = 0;
  if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return std::nullopt;
  return value;
}

std::wstring SubkeyName(HKEY key, DWORD index, bool& more) {
  // A key name has at most 255 characters, so this holds it with its terminator.
  wchar_t name[256];
  DWORD length = static_cast<DWORD>(std::size(name));
  const LONG result = ::RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
  more = result != ERROR_NO_MORE_ITEMS;
  return result == ERROR_SUCCESS ? std::wstring(name, length) : std::wstring();
}

bool SamePort(const std::wstring& a, const std::string& b) {
  const std::wstring wide = Widen(b);
  // Whole names must match, letter case aside: COM1 is not COM10, but com3 is COM3.
  if (a.size() != wide.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(wide[i])) return false;
  return true;
}

// A manufacturer's text as the driver's INF leaves it: "@file.inf,%key%;FTDI".
std::string MakerOf(const std::wstring& mfg) {
  const auto semicolon = mfg.rfind(L';');
  return Narrow(semicolon == std::wstring::npos ? mfg : mfg.substr(semicolon + 1));
}

// The FTDI port instance whose Device Parameters name the port.
bool FindFtdiPort(HKEY ftdiBus, const std::string& portName, TAdapterLatency& facts) {
  bool moreDevices = true;
  for (DWORD d = 0; moreDevices; ++d) {
    const std::wstring device = SubkeyName(ftdiBus, d, moreDevices);
    HKEY deviceKey = nullptr;
    // The empty name is tested first because opening an empty subkey name would open the parent
    // key again. At the end of the list this also skips the last pass.
    if (device.empty() || ::RegOpenKeyExW(ftdiBus, device.c_str(), 0, KEY_READ, &deviceKey) != ERROR_SUCCESS) continue;
    bool moreInstances = true;
    bool found = false;
    for (DWORD i = 0; moreInstances && !found; ++i) {
      const std::wstring instance = SubkeyName(deviceKey, i, moreInstances);
      HKEY instanceKey = nullptr;
      if (instance.empty() || ::RegOpenKeyExW(deviceKey, instance.c_str(), 0, KEY_READ, &instanceKey) != ERROR_SUCCESS)
        continue;
      HKEY parameters = nullptr;
      if (::RegOpenKeyExW(instanceKey, L"Device Parameters", 0, KEY_READ, &parameters) == ERROR_SUCCESS) {
        const auto name = Text(parameters, L"PortName");
        if (name && SamePort(*name, portName)) {
          found = true;
          facts.timerMs = Number(parameters, L"LatencyTimer");
          // Driver and maker are values of the instance key itself, one level above the port's
          // name and timer.
          facts.driver = Narrow(Text(instanceKey, L"Service").value_or(L"FTDIBUS"));
          facts.maker = MakerOf(Text(instanceKey, L"Mfg").value_or(L""));
        }
        ::RegCloseKey(parameters);
      }
      ::RegCloseKey(instanceKey);
    }
    ::RegCloseKey(deviceKey);
    // Returning only here lets the keys of all three levels be closed first.
    if (found) return true;
  }
  return false;
}

// The driver's device object for the port (\Device\Serial0, \Device\Silabser0).
std::wstring DeviceObjectOf(HKEY serialComm, const std::string& portName) {
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    // The call overwrites both lengths, so each pass must start again with the full sizes.
    DWORD nameLength = static_cast<DWORD>(std::size(name));
    wchar_t data[256];
    DWORD dataBytes = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    const LONG result = ::RegEnumValueW(serialComm, index, name, &nameLength, nullptr, &type,
                                        reinterpret_cast<BYTE*>(data), &dataBytes);
    if (result == ERROR_NO_MORE_ITEMS) return {};
    if (result != ERROR_SUCCESS || type != REG_SZ) continue;
    std::wstring port(data, dataBytes / sizeof(wchar_t));
    while (!port.empty() && port.back() == L'\0') port.pop_back();
    // The table is read backwards: the data holds the COM name, and the value's name is the device
    // object wanted.
    if (SamePort(port, portName)) return std::wstring(name, nameLength);
  }
}

}  // namespace

TAdapterLatency RegistryAdapterLatency(HKEY ftdiBus, HKEY serialComm, const std::string& portName) {
  TAdapterLatency facts;
  facts.port = portName;
  if (ftdiBus && FindFtdiPort(ftdiBus, portName, facts)) {
    facts.kind = K::TimerAdapter;
    facts.remedy = TAdapterLatency::TRemedy::DeviceManager;
    return facts;
  }
  // Another driver: named by its device object, its digits left off.
  std::wstring object = serialComm ? DeviceObjectOf(serialComm, portName) : std::wstring();
  // \Device\Silabser0 becomes Silabser0 here and then Silabser. Only digits at the end go, so
  // CH341SER0 keeps its 341.
  if (const auto slash = object.rfind(L'\\'); slash != std::wstring::npos) object.erase(0, slash + 1);
  while (!object.empty() && std::iswdigit(object.back())) object.pop_back();
  facts.driver = Narrow(object);
  // The system's own serial driver serves the computer's ports; another
  // driver is an adapter's (CP210x's Silabser, CH34x's CH341SER, ...).
  if (facts.driver == "Serial")
    facts.kind = K::NotUsb;
  else if (!facts.driver.empty())
    facts.kind = K::OtherAdapter;
  // With no match in either key the driver is empty and the kind stays as constructed.
  return facts;
}

TAdapterLatency SystemAdapterLatency(const std::string& portName) {
  HKEY ftdiBus = nullptr, serialComm = nullptr;
  // A key that does not open is passed on as null, which the lookup takes as nothing to search.
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS", 0, KEY_READ, &ftdiBus) !=
      ERROR_SUCCESS)
    ftdiBus = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &serialComm) !=
      ERROR_SUCCESS)
    serialComm = nullptr;
  TAdapterLatency facts = RegistryAdapterLatency(ftdiBus, serialComm, portName);
  if (ftdiBus) ::RegCloseKey(ftdiBus);
  if (serialComm) ::RegCloseKey(serialComm);
  return facts;
}
