#pragma once

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

// A USB serial adapter between the program and a simulated module: a
// pseudo-terminal of its own whose bytes pass both ways to the module's
// line, which it sets as the program sets its terminal (the simulator reads
// the speed and stop bits there). Pulled out (destroyed), its terminal goes
// as an unplugged adapter's tty does, while the module behind it lives on
// for the next adapter.
class TPtyRelay {
 public:
  // Made, not plugged in: its terminal exists (a name of its own), nothing
  // passes yet.
  explicit TPtyRelay(const std::string& moduleLine) {
    FMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (FMaster < 0 || ::grantpt(FMaster) != 0 || ::unlockpt(FMaster) != 0)
      throw std::runtime_error("no pseudo-terminal");
    FPath = ::ptsname(FMaster);
    // Held open so that the program's closing its port is no hang-up here.
    FKeeper = ::open(FPath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    FModule = ::open(moduleLine.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (FKeeper < 0 || FModule < 0 || ::pipe2(FStop.data(), O_CLOEXEC) != 0)
      throw std::runtime_error("relay: " + moduleLine);
    for (const int fd : {FKeeper, FModule}) {
      termios raw{};
      ::tcgetattr(fd, &raw);
      ::cfmakeraw(&raw);
      ::tcsetattr(fd, TCSANOW, &raw);
    }
  }
  ~TPtyRelay() {
    if (FThread.joinable()) {
      const char one = 1;
      [[maybe_unused]] const auto n = ::write(FStop[1], &one, 1);
      FThread.join();
    }
    for (const int fd : {FKeeper, FMaster, FModule, FStop[0], FStop[1]})
      if (fd >= 0) ::close(fd);
  }
  TPtyRelay(const TPtyRelay&) = delete;
  TPtyRelay& operator=(const TPtyRelay&) = delete;

  const std::string& path() const { return FPath; }
  void plugIn() {
    FThread = std::thread([this] { pass(); });
  }

 private:
  static bool WriteAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
      const ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      data += n;
      size -= n;
    }
    return true;
  }
  // The line as the program set it, on the module's side too.
  void copySettings() {
    termios now{};
    if (::tcgetattr(FKeeper, &now) != 0) return;
    if (cfgetospeed(&now) == cfgetospeed(&FLast) && now.c_cflag == FLast.c_cflag) return;
    FLast = now;
    ::tcsetattr(FModule, TCSANOW, &now);
  }
  void pass() {
    char buffer[4096];
    for (;;) {
      pollfd fds[] = {{FMaster, POLLIN, 0}, {FModule, POLLIN, 0}, {FStop[0], POLLIN, 0}};
      if (::poll(fds, 3, 20) < 0 && errno != EINTR) return;
      copySettings();
      if (fds[2].revents != 0) return;
      if (fds[0].revents & POLLIN) {
        const ssize_t n = ::read(FMaster, buffer, sizeof buffer);
        if (n > 0 && !WriteAll(FModule, buffer, n)) return;
      }
      if (fds[1].revents & POLLIN) {
        const ssize_t n = ::read(FModule, buffer, sizeof buffer);
        if (n > 0 && !WriteAll(FMaster, buffer, n)) return;
      }
      if ((fds[1].revents & (POLLHUP | POLLERR)) != 0) return;  // the module went
    }
  }

  std::string FPath;
  int FMaster = -1, FKeeper = -1, FModule = -1;
  std::array<int, 2> FStop{-1, -1};
  termios FLast{};
  std::thread FThread;
};

}  // namespace testsupport
