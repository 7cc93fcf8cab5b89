/*
 * Widens UTF-8 names to UTF-16 for the Windows calls, so that names do not depend on the code
 * page. AppendWhole opens, writes once and closes, and reports the system's error number or a
 * partial write.
 */
#include "FileSystem.h"

#include <windows.h>

#include "Utf16.h"

bool IsRegularFile(const std::string& path) {
  if (path.empty()) return false;
  const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return ::_wfopen(Widen(path).c_str(), Widen(mode).c_str());
}

std::filesystem::path PathFromUtf8(const std::string& path) { return std::filesystem::path(Widen(path)); }

// FILE_SHARE_WRITE lets several programs hold the file open for appending at the same time;
// without it the second one to open it would fail.
bool AppendWhole(const std::string& path, const std::string& text, std::string& error) {
  // Append access alone: every write goes to the file's end as one piece.
  HANDLE file = ::CreateFileW(Widen(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = path + ": cannot be opened (error " + std::to_string(::GetLastError()) + ")";
    return false;
  }
  DWORD written = 0;
  const BOOL ok = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  // Read before CloseHandle, which may replace the thread's last error.
  const DWORD why = ::GetLastError();
  ::CloseHandle(file);
  if (!ok || written != text.size()) {
    error = path + ": " +
            (ok ? std::string("written only in part") : "cannot be written (error " + std::to_string(why) + ")");
    return false;
  }
  return true;
}
