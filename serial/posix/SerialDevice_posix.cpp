// Serial devices on POSIX: termios, a non-blocking descriptor, poll with a
// pipe to cancel transfers and another to stop the event wait.
#include "SerialDevice.h"

#include <atomic>
#include <climits>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/serial.h>
#endif

#include "CommTypes.h"
#include "PortLatency.h"
#include "PortLockFile.h"
#include "PortNames.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

speed_t SpeedOf(std::uint32_t rate) {
  switch (rate) {
    case 110: return B110;
    case 300: return B300;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
#ifdef B230400
    case 230400: return B230400;
#endif
#ifdef B460800
    case 460800: return B460800;
#endif
#ifdef B500000
    case 500000: return B500000;
#endif
#ifdef B921600
    case 921600: return B921600;
#endif
    default: return B0;
  }
}

class TPipe {
 public:
  TPipe() {
    if (::pipe2(FFds, O_NONBLOCK | O_CLOEXEC) != 0) FFds[0] = FFds[1] = -1;
  }
  ~TPipe() {
    if (FFds[0] >= 0) ::close(FFds[0]);
    if (FFds[1] >= 0) ::close(FFds[1]);
  }
  TPipe(const TPipe&) = delete;
  TPipe& operator=(const TPipe&) = delete;
  bool ok() const { return FFds[0] >= 0; }
  int readEnd() const { return FFds[0]; }
  void signal() {
    const char one = 1;
    [[maybe_unused]] auto n = ::write(FFds[1], &one, 1);
  }
  void drain() {
    char buf[64];
    while (::read(FFds[0], buf, sizeof buf) > 0) {
    }
  }

 private:
  int FFds[2] = {-1, -1};
};

class TPosixDevice final : public TSerialDevice {
 public:
  // How often the modem lines and the input counters are looked at while
  // the port waits for events.
  static constexpr int kLineWatchMs = 50;

  explicit TPosixDevice(int fd) : FFd(fd) {
    int lines = 0;
    FHasModemLines = ::ioctl(FFd, TIOCMGET, &lines) == 0;
    FLastLines = static_cast<std::uint32_t>(lines);
#if defined(TIOCGICOUNT)
    FHasCounters = ::ioctl(FFd, TIOCGICOUNT, &FLastCounts) == 0;
#endif
  }

  ~TPosixDevice() override {
    if (FRestoreFlags) RestoreLowLatency(TSerialIoctls::OfDescriptor(FFd), *FRestoreFlags);
    ::ioctl(FFd, TIOCNXCL);
    ::close(FFd);
  }

  // The terminal programs' lock file for the device, held while it is open.
  bool takeLockFile(const std::string& path) {
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real) == nullptr) return true;
    const std::string file = LockFileFor(real);
    return file.empty() || FLockFile.take(file);
  }

  bool pipesOk() const { return FCancel.ok() && FStop.ok() && FWake.ok(); }

  void SetQueueSizes(std::int32_t, std::int32_t) override {}  // the driver sizes its own queues
  void SetTimeouts(std::uint32_t readIntervalMs) override { FIntervalMs = readIntervalMs; }

  void SetBaudRate(std::uint32_t rate) override {
    change([&](termios& t) {
      const speed_t speed = SpeedOf(rate);
      if (speed == B0) return false;
      return ::cfsetispeed(&t, speed) == 0 && ::cfsetospeed(&t, speed) == 0;
    });
  }
  void SetParity(std::uint8_t parity) override {
    change([&](termios& t) {
      t.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD);
#ifdef CMSPAR
      t.c_cflag &= ~static_cast<tcflag_t>(CMSPAR);
#endif
      switch (parity) {
        case 0: return true;
        case 1: t.c_cflag |= PARENB | PARODD; return true;
        case 2: t.c_cflag |= PARENB; return true;
#ifdef CMSPAR
        case 3: t.c_cflag |= PARENB | PARODD | CMSPAR; return true;
        case 4: t.c_cflag |= PARENB | CMSPAR; return true;
#endif
        default: return false;
      }
    });
  }
  void SetStopBits(std::uint8_t stopBits) override {
    change([&](termios& t) {
      // POSIX knows one or two stop bits; one and a half becomes two.
      if (stopBits == 0)
        t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
      else
        t.c_cflag |= CSTOPB;
      return true;
    });
  }
  void SetByteSize(std::uint8_t byteSize) override {
    change([&](termios& t) {
      tcflag_t size = 0;
      switch (byteSize) {
        case 5: size = CS5; break;
        case 6: size = CS6; break;
        case 7: size = CS7; break;
        case 8: size = CS8; break;
        default: return false;
      }
      t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | size;
      return true;
    });
  }

  std::int32_t Write(const std::uint8_t* buffer, std::int32_t count, std::uint32_t timeoutMs) override {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::int32_t done = 0;
    while (done < count) {
      const ssize_t n = ::write(FFd, buffer + done, static_cast<std::size_t>(count - done));
      if (n > 0) {
        done += static_cast<std::int32_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        noteFailure(errno);
        return -1;
      }
      if (waitFor(POLLOUT, RemainingMs(deadline)) <= 0) return -1;
    }
    FTxPending.store(true);
    FWake.signal();
    return done;
  }

  std::int32_t Read(std::uint8_t* buffer, std::int32_t count, std::uint32_t timeoutMs) override {
    // A raw descriptor without VMIN reads 0 when nothing is there, so read
    // only what poll announces.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::int32_t got = 0;
    while (got < count) {
      // No limit on the first byte but the caller's; then the interval.
      int wait = RemainingMs(deadline);
      if (got > 0 && FIntervalMs > 0) wait = std::min<int>(wait, static_cast<int>(FIntervalMs));
      const int ready = waitFor(POLLIN, wait);
      if (ready < 0) return got > 0 ? got : -1;
      if (ready == 0) {
        if (got > 0) return got;
        if (RemainingMs(deadline) == 0) return -1;
        continue;
      }
      const ssize_t n = ::read(FFd, buffer + got, static_cast<std::size_t>(count - got));
      if (n > 0) {
        got += static_cast<std::int32_t>(n);
        FReadCount.fetch_add(static_cast<std::uint32_t>(n));
      } else if (n == 0) {
        FGone.store(true);  // readable yet empty: the other side is gone
        return got;
      } else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
        noteFailure(errno);
        return got > 0 ? got : -1;
      }
    }
    return got;
  }

  void Cancel() override {
    FCancelled.store(true);
    FCancel.signal();
  }

  void Purge() override { ::tcflush(FFd, TCIFLUSH); }

  void SetEventMask(std::uint32_t eventMask) override { FEventMask.store(eventMask); }

  TWait WaitEvent(std::uint32_t timeoutMs, std::uint32_t& occurred) override {
    const std::uint32_t eventMask = FEventMask.load();
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    occurred = 0;
    for (;;) {
      if (FStopped.load()) return TWait::Stopped;
      occurred = pendingEvents(eventMask);
      if (occurred != 0) return TWait::Events;
      int wait = RemainingMs(deadline);
      if (wait == 0) return TWait::Timeout;
      // Received bytes that nobody read yet keep the line readable; they are
      // announced once, and again only when more arrive, so look again soon
      // instead of polling a descriptor that is always ready.
      const bool unreadBytes = FReported > 0;
      const bool watchLines = (FHasModemLines && (eventMask & (EV_CTS | EV_DSR | EV_RLSD | EV_RING))) ||
                              (FHasCounters && (eventMask & (EV_BREAK | EV_ERR)));
      if (unreadBytes || watchLines) wait = std::min(wait, kLineWatchMs);
      if (FTxPending.load() && (eventMask & EV_TXEMPTY)) wait = std::min(wait, 5);
      pollfd fds[3] = {{FStop.readEnd(), POLLIN, 0}, {FWake.readEnd(), POLLIN, 0}, {FFd, 0, 0}};
      nfds_t count = 2;
      if (!FHungUp && !unreadBytes && (eventMask & EV_RXCHAR)) {
        fds[2].events = POLLIN;
        count = 3;
      } else if (!FHungUp) {
        count = 3;  // still learn of a hang-up
      }
      const int ready = ::poll(fds, count, wait);
      if (ready < 0 && errno != EINTR) return TWait::Timeout;
      if (ready <= 0) continue;
      if (fds[0].revents) return TWait::Stopped;
      if (fds[1].revents) FWake.drain();
      if (count == 3 && (fds[2].revents & (POLLHUP | POLLERR | POLLNVAL))) {
        // The device is gone (an adapter pulled out, the other end of a
        // pseudo-terminal closed): nothing will arrive, so wait for the stop
        // only. Reads and writes fail on their own and close the port.
        FHungUp = true;
        FGone.store(true);
      }
    }
  }

  std::string Identity() const override { return FIdentity; }
  // The event thread watches for a hang-up all the time and reads and
  // writes note a vanished device: what they saw is enough for a run's
  // passes, which ask this on every one.
  bool Gone() const override { return FGone.load(); }
  bool GoneNow() const override {
    if (FGone.load()) return true;
    // Asked before the port is closed to switch its settings: a hang-up
    // that the event thread has not looked at yet counts too.
    pollfd p{FFd, 0, 0};
    if (::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) FGone.store(true);
    return FGone.load();
  }
  void setIdentity(std::string identity) { FIdentity = std::move(identity); }
  std::optional<TAdapterLatency> AdapterLatency() const override { return FLatency; }
  // Set before the device is shared, like the identity.
  void lowerLatency(const std::string& portName) {
    struct stat st {};
    if (::fstat(FFd, &st) != 0 || !S_ISCHR(st.st_mode)) return;
    FLatency = LowerPortLatency(TSerialIoctls::OfDescriptor(FFd), "/sys", major(st.st_rdev), minor(st.st_rdev),
                                portName, FRestoreFlags);
  }

  void StopEvents() override {
    FStopped.store(true);
    FStop.signal();
  }

  bool ClearError(TStatus& status) override {
    status = TStatus{};
    int waiting = 0;
    if (::ioctl(FFd, FIONREAD, &waiting) != 0) return false;
    status.inQueue = static_cast<std::uint32_t>(waiting);
    status.errors = FPendingErrors.exchange(0);
    return true;
  }

  bool ModemStatus(std::uint32_t& lines) override {
    int bits = 0;
    if (::ioctl(FFd, TIOCMGET, &bits) != 0) return false;
    lines = 0;
    if (bits & TIOCM_CTS) lines |= MS_CTS_ON;
    if (bits & TIOCM_DSR) lines |= MS_DSR_ON;
    if (bits & TIOCM_RNG) lines |= MS_RING_ON;
    if (bits & TIOCM_CAR) lines |= MS_RLSD_ON;
    return true;
  }

 private:
  template <typename F>
  void change(F&& edit) {
    std::lock_guard<std::mutex> guard(FSettingsLock);
    termios t{};
    if (::tcgetattr(FFd, &t) != 0) return;
    if (edit(t)) ::tcsetattr(FFd, TCSANOW, &t);
  }

  // Errors that say the device itself is no longer there, as opposed to a
  // transfer that merely failed.
  void noteFailure(int error) {
    if (error == EIO || error == ENXIO || error == ENODEV) FGone.store(true);
  }

  // 1 ready, 0 timed out, -1 cancelled or failed.
  int waitFor(short events, int timeoutMs) {
    if (FCancelled.load()) return -1;
    pollfd fds[2] = {{FFd, events, 0}, {FCancel.readEnd(), POLLIN, 0}};
    for (;;) {
      const int ready = ::poll(fds, 2, timeoutMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0 || fds[1].revents) return -1;
      if (ready == 0) return 0;
      if (fds[0].revents & events) return 1;
      if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        FGone.store(true);
        return -1;
      }
      return 1;
    }
  }

  std::uint32_t pendingEvents(std::uint32_t eventMask) {
    std::uint32_t events = 0;
    int waiting = 0;
    if (::ioctl(FFd, FIONREAD, &waiting) == 0) {
      const auto now = static_cast<std::uint32_t>(waiting);
      const std::uint32_t read = FReadCount.exchange(0);
      FReported = FReported > read ? FReported - read : 0;
      if (now > FReported && (eventMask & EV_RXCHAR)) events |= EV_RXCHAR;
      FReported = now;
    }
    // On a USB adapter each question about the lines is a transfer to the
    // adapter and back: asked on every pass, it stood between each answer
    // and its announcement and doubled a run's writing. The lines and the
    // counters are asked once a watch interval, and never while received
    // bytes wait to be announced (the next pass asks).
    const auto asked = Clock::now();
    if ((events & EV_RXCHAR) || asked < FLinesDueAt) return events | txEmpty(eventMask);
    FLinesDueAt = asked + std::chrono::milliseconds(kLineWatchMs);
    if (FHasModemLines) {
      int bits = 0;
      if (::ioctl(FFd, TIOCMGET, &bits) == 0) {
        const auto changed = static_cast<std::uint32_t>(bits) ^ FLastLines;
        FLastLines = static_cast<std::uint32_t>(bits);
        if (changed & TIOCM_CTS) events |= EV_CTS & eventMask;
        if (changed & TIOCM_DSR) events |= EV_DSR & eventMask;
        if (changed & TIOCM_CAR) events |= EV_RLSD & eventMask;
        if ((changed & TIOCM_RNG) && !(bits & TIOCM_RNG)) events |= EV_RING & eventMask;
      }
    }
#if defined(TIOCGICOUNT)
    if (FHasCounters) {
      serial_icounter_struct counts{};
      if (::ioctl(FFd, TIOCGICOUNT, &counts) == 0) {
        std::int32_t errors = 0;
        if (counts.frame != FLastCounts.frame) errors |= CE_FRAME;
        if (counts.parity != FLastCounts.parity) errors |= CE_RXPARITY;
        if (counts.overrun != FLastCounts.overrun) errors |= CE_OVERRUN;
        if (counts.buf_overrun != FLastCounts.buf_overrun) errors |= CE_RXOVER;
        if (counts.brk != FLastCounts.brk) {
          errors |= CE_BREAK;
          events |= EV_BREAK & eventMask;
        }
        if (errors & ~CE_BREAK) events |= EV_ERR & eventMask;
        FPendingErrors.fetch_or(errors);
        FLastCounts = counts;
      }
    }
#endif
    return events | txEmpty(eventMask);
  }

  std::uint32_t txEmpty(std::uint32_t eventMask) {
    if (!(eventMask & EV_TXEMPTY) || !FTxPending.load()) return 0;
    int queued = 0;
    if (::ioctl(FFd, TIOCOUTQ, &queued) == 0 && queued != 0) return 0;
    FTxPending.store(false);
    return EV_TXEMPTY;
  }

  const int FFd;
  TPortLockFile FLockFile;
  std::mutex FSettingsLock;
  std::atomic<std::uint32_t> FIntervalMs{0};
  std::atomic<std::uint32_t> FEventMask{0};
  TPipe FCancel, FStop, FWake;
  std::atomic<bool> FCancelled{false}, FStopped{false}, FTxPending{false};
  mutable std::atomic<bool> FGone{false};
  std::string FIdentity;  // set before the device is shared
  std::optional<TAdapterLatency> FLatency;
  std::optional<int> FRestoreFlags;  // the driver's flags before the low-latency request
  std::atomic<std::int32_t> FPendingErrors{0};
  std::atomic<std::uint32_t> FReadCount{0};  // bytes read since the event thread last looked
  // Used by the event thread alone.
  std::uint32_t FReported = 0;
  bool FHungUp = false;
  bool FHasModemLines = false;
  std::uint32_t FLastLines = 0;
  bool FHasCounters = false;
  Clock::time_point FLinesDueAt{};  // when the lines and counters are asked next
#if defined(TIOCGICOUNT)
  serial_icounter_struct FLastCounts{};
#endif
};

// A character device's number, and what the system knows of the hardware
// behind it: for an adapter on a bus, where it sits and its serial number.
// A pseudo-terminal has nothing more; its number is handed out again only
// after its other end closed, which the device reports as its hang-up.
std::string IdentityOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return {};
  const unsigned maj = major(st.st_rdev), min = minor(st.st_rdev);
  std::string identity = "char " + std::to_string(maj) + ":" + std::to_string(min);
  std::error_code ec;
  const fs::path sysfs = fs::canonical("/sys/dev/char/" + std::to_string(maj) + ":" + std::to_string(min), ec);
  if (ec) return identity;  // no hardware behind it, as for a pseudo-terminal
  identity += " " + sysfs.string();
  // The adapter's serial number sits on its bus device, a few levels up.
  fs::path dir = sysfs;
  for (int up = 0; up < 8 && dir.has_relative_path(); ++up, dir = dir.parent_path()) {
    std::ifstream serial(dir / "serial");
    std::string number;
    if (serial && std::getline(serial, number) && !number.empty()) {
      identity += " serial " + number;
      break;
    }
  }
  return identity;
}

}  // namespace

TSerialDevice::TOpenFailureKind TSerialDevice::OpenFailureKindOf(int code) {
  switch (code) {
    // No node, or a node whose device has gone (an adapter unplugged while
    // the node lingers).
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR: return TOpenFailureKind::NotFound;
    case EACCES:
    case EPERM: return TOpenFailureKind::Permission;
    case EBUSY: return TOpenFailureKind::Busy;  // held exclusively by another program
    default: return TOpenFailureKind::Other;
  }
}

std::shared_ptr<TSerialDevice> TSerialDevice::Open(const std::string& deviceName, TOpenError& error) {
  const std::string path = PortPath(deviceName);
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = {errno, std::strerror(errno), OpenFailureKindOf(errno)};
    return nullptr;
  }
  termios t{};
  if (::ioctl(fd, TIOCEXCL) != 0 || ::tcgetattr(fd, &t) != 0) {
    error = {errno, std::strerror(errno), OpenFailureKindOf(errno)};
    ::close(fd);
    return nullptr;
  }
  // The exclusive open stops nobody who runs as root: a lock on the device
  // does, for every program that honours it (ours, and the terminal
  // programs that lock a port), so that two runs never work one module.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno == EWOULDBLOCK ? EBUSY : errno;
    error = {why, std::strerror(why), OpenFailureKindOf(why)};
    ::close(fd);
    return nullptr;
  }
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &t);
  auto device = std::make_shared<TPosixDevice>(fd);
  if (!device->takeLockFile(path)) {
    error = {EBUSY, std::strerror(EBUSY), TOpenFailureKind::Busy};
    return nullptr;
  }
  device->setIdentity(IdentityOf(fd));
  device->lowerLatency(path);
  if (!device->pipesOk()) {
    error = {EMFILE, std::strerror(EMFILE), TOpenFailureKind::Other};
    return nullptr;
  }
  error = {};
  return device;
}
