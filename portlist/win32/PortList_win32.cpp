// The ports Windows knows: the values of HKLM\HARDWARE\DEVICEMAP\SERIALCOMM,
// whose data are the device names (COM1, ...). The key is only read.
#include "PortList.h"

#include <windows.h>

#include "Utf16.h"

void GetSerialPorts(std::vector<std::string>& list) {
  list.clear();
  for (const TPortInfo& port : GetSerialPortInfos()) list.push_back(port.Name);
}

std::vector<TPortInfo> GetSerialPortInfos() {
  std::vector<TPortInfo> ports;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return ports;  // no serial port was ever seen: the key does not exist
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD nameLength = static_cast<DWORD>(std::size(name));
    wchar_t data[256];
    DWORD dataBytes = sizeof data - sizeof(wchar_t);  // room for a terminator the data may lack
    DWORD type = 0;
    const LONG result =
        ::RegEnumValueW(key, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataBytes);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS || type != REG_SZ) continue;  // a value too long to be a port name, or not text
    std::wstring device(data, dataBytes / sizeof(wchar_t));
    while (!device.empty() && device.back() == L'\0') device.pop_back();
    TPortInfo port;
    port.Name = Narrow(device);
    port.Description = Narrow(std::wstring(name, nameLength));  // the driver's device, e.g. \Device\Serial0
    ports.push_back(std::move(port));
  }
  ::RegCloseKey(key);
  return ports;
}
