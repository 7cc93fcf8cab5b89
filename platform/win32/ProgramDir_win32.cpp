/*
 * Finds the folder of the running executable; when the system will not name the executable, the
 * current directory stands in.
 */
#include "ProgramDir.h"

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "Utf16.h"

std::string ProgramDir() {
  // Long paths: grow the buffer until the whole name fits.
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n == 0) {
      std::error_code error;
      return Narrow(std::filesystem::current_path(error).wstring());
    }
    // A cut name fills the buffer, n then equals its size (260 of 260), and the loop retries with
    // 520.
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  return Narrow(std::filesystem::path(exe).parent_path().wstring());
}
