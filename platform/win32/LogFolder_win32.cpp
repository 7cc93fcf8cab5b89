/*
 * Tests a folder by making a file in it, finds the user's state folder through LOCALAPPDATA, and
 * creates missing folders through std::filesystem with error codes.
 */
#include "LogFolder.h"

#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "FileSystem.h"
#include "Utf16.h"

bool CanMakeFilesIn(const std::string& folder) {
  // Removed by the system as soon as it is closed.
  const std::wstring probe = Widen(folder) + L"\\.logVorn-" + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
  // CREATE_NEW refuses a name already there, so the probe never opens or deletes an existing file;
  // the process id keeps running programs apart.
  const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

std::string UserStateFolder() {
  // Without a buffer the call gives the size with the closing null, and the second call gives the
  // length without it: for C:\L the size is 5 and n is 4.
  const DWORD size = ::GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size);
  // An n at or above size means the value grew between the two calls and did not fit.
  if (n == 0 || n >= size) return {};
  value.resize(n);
  return Narrow(value) + "\\VornFlash";
}

bool MakeFolder(const std::string& folder, std::string& error) {
  std::error_code failure;
  std::filesystem::create_directories(PathFromUtf8(folder), failure);
  if (failure || !std::filesystem::is_directory(PathFromUtf8(folder), failure)) {
    error = "Cannot create folder \"" + folder + "\". " + failure.message();
    return false;
  }
  return true;
}
