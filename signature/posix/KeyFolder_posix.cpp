#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "KeyFolders.h"

std::string SystemKeyFolder() { return "/etc/vornflash/trusted-keys"; }

namespace {

bool OwnedByTheTrusted(const struct stat& st) { return st.st_uid == 0 || st.st_uid == ::geteuid(); }

// A folder whose entries only the trusted may add, remove or rename.
bool FolderKept(const struct stat& st) {
  return S_ISDIR(st.st_mode) && OwnedByTheTrusted(st) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A folder above: others may write to it only where its sticky bit keeps
// them from renaming what is not theirs (as /tmp's does).
bool AboveKept(const struct stat& st) {
  return S_ISDIR(st.st_mode) && OwnedByTheTrusted(st) &&
         ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0);
}

// The folder `real` (no links left in it) and every folder above it.
std::string FolderChainFault(const std::string& real) {
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0 || !FolderKept(st)) return real;
  for (std::string above = real; above != "/";) {
    const std::size_t slash = above.find_last_of('/');
    above = slash == 0 ? std::string("/") : above.substr(0, slash);
    if (::stat(above.c_str(), &st) != 0 || !AboveKept(st)) return above;
  }
  return {};
}

std::string Resolved(const std::string& path) {
  char real[PATH_MAX];
  return ::realpath(path.c_str(), real) != nullptr ? std::string(real) : std::string();
}

}  // namespace

std::string WritableByOthers(const std::string& path, bool isFolder) {
  const std::string real = Resolved(path);
  if (real.empty()) return path;
  if (isFolder) return FolderChainFault(real);
  struct stat st {};
  if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !OwnedByTheTrusted(st) ||
      (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return real;
  // A link may lead out of its folder: the folder it leads into counts.
  const std::size_t slash = real.find_last_of('/');
  return FolderChainFault(slash == 0 ? std::string("/") : real.substr(0, slash));
}
