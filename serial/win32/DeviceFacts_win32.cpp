// What the system tells about an open port: whether an error means the
// device has gone, and which device the handle is open on.
#include <windows.h>
#include <winternl.h>

#include <cstring>
#include <sstream>

#include "PortNames.h"
#include "Utf16.h"
#include "Win32Device.h"

namespace {

// The name of the object the handle itself is open on (\Device\Serial0,
// \Device\USBSER000), not what the COM name points to now, which may
// already be another adapter.
std::string ObjectNameOf(HANDLE handle) {
  union {
    UNICODE_STRING name;
    unsigned char bytes[2048];
  } info{};
  ULONG length = 0;
  if (!NT_SUCCESS(::NtQueryObject(handle, ObjectNameInformation, &info, sizeof info, &length))) return {};
  if (info.name.Buffer == nullptr || info.name.Length == 0) return {};
  return Narrow(std::wstring(info.name.Buffer, info.name.Length / sizeof(wchar_t)));
}

// The device object that a COM name stands for, as the system's table of
// names has it.
std::string DosDeviceTarget(const std::string& deviceName) {
  wchar_t target[1024];
  const DWORD n = ::QueryDosDeviceW(Widen(PortName(deviceName)).c_str(), target, sizeof target / sizeof target[0]);
  return n == 0 ? std::string() : Narrow(target);  // the first of the names it gives
}

}  // namespace

bool MeansDeviceGone(DWORD code) {
  switch (code) {
    case ERROR_BAD_COMMAND:  // the driver no longer knows the device (USB adapters)
    case ERROR_DEVICE_REMOVED:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_GEN_FAILURE:    // a removed device failing every request
    case ERROR_ACCESS_DENIED:  // on a handle that was open: the device is being removed
    case ERROR_FILE_NOT_FOUND:
    case ERROR_NOT_READY:                 // wine, and drivers whose device dropped off the bus
    case ERROR_BROKEN_PIPE: return true;  // the far end of the line closed
    default: return false;
  }
}

bool OpenErrorMeansAbsent(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEVICE_REMOVED:
    case ERROR_BAD_UNIT: return true;
    default: return false;  // ERROR_ACCESS_DENIED: another program has the port open
  }
}

bool TransferErrorShowsDeviceGone(DWORD code) {
  switch (code) {
    case ERROR_GEN_FAILURE:
    case ERROR_ACCESS_DENIED:
    case ERROR_NOT_READY: return false;
    default: return MeansDeviceGone(code);
  }
}

std::string DeviceIdentity(HANDLE handle, const std::string& deviceName) {
  std::string object = ObjectNameOf(handle);
  if (object.empty()) object = DosDeviceTarget(deviceName);
  std::ostringstream identity;
  identity << object;
  COMMPROP properties{};
  if (::GetCommProperties(handle, &properties)) {
    if (!object.empty()) identity << "; ";
    identity << "provider subtype " << properties.dwProvSubType << std::hex << ", max baud 0x" << properties.dwMaxBaud
             << ", capabilities 0x" << properties.dwProvCapabilities;
  }
  return identity.str();
}

std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD n =
      ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = n ? std::string(text, n) : "error " + std::to_string(code);
  if (text) ::LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
    message.pop_back();
  return message;
}
