#include "FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TFileIdentity IdentityFrom(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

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

std::optional<TFileIdentity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return IdentityFrom(st);
}

TFileRead ReadRegularFile(const std::string& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes) {
  TFileRead read;
  bytes.clear();
  // O_NONBLOCK: opening a FIFO with no writer would wait for one forever.
  int fd;
  while ((fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) < 0 && errno == EINTR) {
  }
  if (fd < 0) {
    read.Fault = errno == ENOENT ? TFileFault::Missing : TFileFault::Unreadable;
    read.SystemWords = std::strerror(errno);
    return read;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    read.Fault = TFileFault::Unreadable;
    read.SystemWords = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    read.Fault = TFileFault::NotAFile;
  } else {
    read.Identity = IdentityFrom(st);
    read.Size = static_cast<std::uint64_t>(st.st_size);
    if (read.Size > limit) read.Fault = TFileFault::TooLarge;
  }
  // A regular file may still grow while it is read: never past the limit.
  while (read.Fault == TFileFault::None) {
    std::uint8_t chunk[65536];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      read.Fault = TFileFault::Unreadable;
      read.SystemWords = std::strerror(errno);
    } else if (n == 0) {
      break;
    } else if (bytes.size() + static_cast<std::size_t>(n) > limit) {
      read.Fault = TFileFault::TooLarge;
      read.Size = bytes.size() + static_cast<std::size_t>(n);
    } else {
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
  }
  ::close(fd);
  if (read.Fault != TFileFault::None) bytes.clear();
  return read;
}
