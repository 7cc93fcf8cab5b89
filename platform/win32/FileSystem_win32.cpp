/*
 * Serves file queries, reads and appends through Win32, taking UTF-8 paths and widening them for
 * the system's wide calls. The functions share no state: one that opens a handle closes it before
 * it returns, while OpenFile leaves the stream to its caller. IdentityOf and ReadRegularFile both
 * take a file's identity through IdentityFrom, so the two results can be compared.
 */
#include "FileSystem.h"

#include <windows.h>

#include "Utf16.h"

bool IsRegularFile(const std::string& path) {
  if (path.empty()) return false;
  const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
  // A path whose attributes cannot be read counts as not regular, whatever the reason.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return ::_wfopen(Widen(path).c_str(), Widen(mode).c_str());
}

std::filesystem::path PathFromUtf8(const std::string& path) { return std::filesystem::path(Widen(path)); }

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
  // WriteFile can succeed with fewer bytes than asked, so the count is checked too. What was
  // already appended stays in the file.
  if (!ok || written != text.size()) {
    error = path + ": " +
            (ok ? std::string("written only in part") : "cannot be written (error " + std::to_string(why) + ")");
    return false;
  }
  return true;
}

namespace {

// Closes the handle on each way out of a function. It tests for INVALID_HANDLE_VALUE because
// CreateFileW reports failure with that, not with null. A copy would close the same handle twice.
struct THandle {
  HANDLE Handle;
  ~THandle() {
    if (Handle != INVALID_HANDLE_VALUE) ::CloseHandle(Handle);
  }
};

std::string SystemWordsOf(DWORD error) { return "error " + std::to_string(error); }

bool IdentityFrom(HANDLE file, TFileIdentity& identity, bool& directory) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) return false;
  identity.Device = info.dwVolumeSerialNumber;
  // The two halves form one 64-bit number: high 1 and low 2 give 0x100000002.
  identity.Index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return true;
}

}  // namespace

// Asks for no access rights, which is enough to query the identity and does not require the right
// to read the contents.
std::optional<TFileIdentity> IdentityOf(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // Backup semantics: a folder has an identity too.
  const THandle file{::CreateFileW(Widen(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
  if (file.Handle == INVALID_HANDLE_VALUE) return std::nullopt;
  TFileIdentity identity;
  bool directory = false;
  if (!IdentityFrom(file.Handle, identity, directory)) return std::nullopt;
  return identity;
}

TFileRead ReadRegularFile(const std::string& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes) {
  TFileRead read;
  bytes.clear();
  // Backup semantics let a folder open as well, so that it is reported below as NotAFile and not
  // as an unreadable file.
  const THandle file{::CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
  if (file.Handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    read.Fault =
        error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? TFileFault::Missing : TFileFault::Unreadable;
    read.SystemWords = SystemWordsOf(error);
    return read;
  }
  bool directory = false;
  LARGE_INTEGER size{};
  if (::GetFileType(file.Handle) != FILE_TYPE_DISK) {
    read.Fault = TFileFault::NotAFile;
  } else if (!IdentityFrom(file.Handle, read.Identity, directory) || !::GetFileSizeEx(file.Handle, &size)) {
    read.Fault = TFileFault::Unreadable;
    read.SystemWords = SystemWordsOf(::GetLastError());
  } else if (directory) {
    read.Fault = TFileFault::NotAFile;
  } else {
    read.Size = static_cast<std::uint64_t>(size.QuadPart);
    // A size equal to the limit still passes.
    if (read.Size > limit) read.Fault = TFileFault::TooLarge;
  }
  while (read.Fault == TFileFault::None) {
    std::uint8_t chunk[65536];
    DWORD got = 0;
    if (!::ReadFile(file.Handle, chunk, sizeof chunk, &got, nullptr)) {
      read.Fault = TFileFault::Unreadable;
      read.SystemWords = SystemWordsOf(::GetLastError());
    } else if (got == 0) {
      break;
    } else if (bytes.size() + got > limit) {
      // The file may have grown since its size was taken, so the limit is checked per chunk. With
      // a limit of 100000, a first chunk of 65536 fits, but 34465 more make 100001 and stop the
      // read before they are stored.
      read.Fault = TFileFault::TooLarge;
      read.Size = bytes.size() + got;
    } else {
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
  }
  // On a fault the caller gets no partial contents.
  if (read.Fault != TFileFault::None) bytes.clear();
  return read;
}
