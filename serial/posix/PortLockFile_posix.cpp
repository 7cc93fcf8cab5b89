#include "PortLockFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "PortNames.h"

namespace {

// The process number a lock file holds; 0 where it holds none.
pid_t HolderOf(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[32] = {};
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return 0;
  const long pid = std::strtol(text, nullptr, 10);
  return pid > 0 && pid <= 0x3FFFFFFF ? static_cast<pid_t>(pid) : 0;
}

bool Living(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string LockFileFor(const std::string& realPath, const std::string& folder) {
  // Only a device directly under /dev/ has a lock file of its name.
  const std::string name = PortName(realPath);
  if (name == realPath || name.empty() || name.find('/') != std::string::npos) return {};
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || ::access(folder.c_str(), W_OK) != 0) return {};
  return folder + "/LCK.." + name;
}

bool TPortLockFile::take(const std::string& path) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      char text[16];
      const int length = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
      const bool written = ::write(fd, text, static_cast<std::size_t>(length)) == length;
      ::close(fd);
      if (written) FPath = path;
      return true;
    }
    if (errno != EEXIST) return true;
    const pid_t holder = HolderOf(path);
    if (holder != 0 && Living(holder)) return false;
    // Left by a process that has ended (or holding no number at all).
    ::unlink(path.c_str());
  }
  return true;
}

TPortLockFile::~TPortLockFile() {
  if (!FPath.empty() && HolderOf(FPath) == ::getpid()) ::unlink(FPath.c_str());
}
