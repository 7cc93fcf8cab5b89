/*
 * Passes UTF-8 names unconverted to the POSIX and C library calls. AppendWhole opens, writes and
 * closes, and reports a failure of any of these steps.
 */
#include "FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::filesystem::path PathFromUtf8(const std::string& path) { return std::filesystem::path(path); }

bool AppendWhole(const std::string& path, const std::string& text, std::string& error) {
  // O_APPEND makes the system move to the end as part of the write, so text another program has
  // just added is not overwritten.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  ssize_t n;
  // Only a write interrupted before any byte went out is repeated; finishing a partial one would
  // take a second write, which another program's text could split from the first.
  while ((n = ::write(fd, text.data(), text.size())) < 0 && errno == EINTR) {
  }
  const int writeErrno = errno;
  const bool whole = n == static_cast<ssize_t>(text.size());
  if (::close(fd) != 0 || !whole) {
    error = path + ": " + (n < 0 ? std::strerror(writeErrno) : whole ? std::strerror(errno) : "written only in part");
    return false;
  }
  return true;
}
