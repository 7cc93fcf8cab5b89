#include "KeyFolders.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "Utf16.h"

std::string SystemKeyFolder() {
  // The known folder, not the environment's ProgramData: a user's
  // environment does not move the machine's trust.
  PWSTR path = nullptr;
  if (::SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &path) != S_OK) {
    ::CoTaskMemFree(path);
    return {};
  }
  std::string folder = Narrow(path) + "\\VornFlash\\trusted-keys";
  ::CoTaskMemFree(path);
  return folder;
}
