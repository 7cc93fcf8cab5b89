#include "StandardStreams.h"

#include <windows.h>

#include <cstdio>
#include <io.h>

namespace {

// A standard handle that names nothing open (inherited stale, or closed):
// its value may be handed to the next handle the program opens.
bool Dangling(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return true;
  return ::GetFileType(handle) == FILE_TYPE_UNKNOWN && ::GetLastError() == ERROR_INVALID_HANDLE;
}

}  // namespace

void EnsureStandardStreams() {
  const struct {
    DWORD id;
    std::FILE* stream;
    const wchar_t* mode;
  } streams[] = {{STD_INPUT_HANDLE, stdin, L"r"}, {STD_OUTPUT_HANDLE, stdout, L"w"}, {STD_ERROR_HANDLE, stderr, L"w"}};
  for (const auto& s : streams) {
    if (!Dangling(::GetStdHandle(s.id)) && ::_fileno(s.stream) >= 0 && ::_get_osfhandle(::_fileno(s.stream)) != -1)
      continue;
    if (std::FILE* f = ::_wfreopen(L"NUL", s.mode, s.stream)) {
      ::SetStdHandle(s.id, reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(f))));
    }
  }
}
