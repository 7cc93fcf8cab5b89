#pragma once

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "MainThread.h"

namespace testsupport {

// The far end of a pseudo-terminal: the test plays the device on the
// master side while the code under test opens the slave path.
class PtyPair {
 public:
  PtyPair() {
    FMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (FMaster < 0 || ::grantpt(FMaster) != 0 || ::unlockpt(FMaster) != 0)
      throw std::runtime_error("no pseudo-terminal");
    FSlavePath = ::ptsname(FMaster);
  }
  ~PtyPair() { closeMaster(); }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& slavePath() const { return FSlavePath; }
  int master() const { return FMaster; }
  void closeMaster() {
    if (FMaster >= 0) ::close(FMaster);
    FMaster = -1;
  }

  void send(const std::vector<std::uint8_t>& bytes) {
    if (::write(FMaster, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("pty write");
  }

  // Reads until `count` bytes came or `timeoutMs` passed.
  std::vector<std::uint8_t> receive(std::size_t count, int timeoutMs = 2000) {
    std::vector<std::uint8_t> out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < count) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) break;
      pollfd p{FMaster, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      std::uint8_t buf[256];
      const ssize_t n = ::read(FMaster, buf, std::min(sizeof buf, count - out.size()));
      if (n <= 0) break;
      out.insert(out.end(), buf, buf + n);
    }
    return out;
  }

  termios settings() const {
    termios t{};
    ::tcgetattr(FMaster, &t);
    return t;
  }

 private:
  int FMaster = -1;
  std::string FSlavePath;
};

// Serves main-thread hand-overs until `done` or a generous limit; the limit
// only keeps a broken test from hanging.
inline bool ServeUntil(const std::function<bool()>& done, int limitMs = 5000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MainThread().ServeFor(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace testsupport
