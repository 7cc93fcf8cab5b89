// vornsim: a VORN module (application and boot loader) on a pseudo-terminal.
// The first line of standard output is the device the program should open.
#include <algorithm>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "UsbAdapterModel.h"
#include "ModuleSim.h"
#include "SimArguments.h"
#include "StandardStreams.h"
#include "UFlasher.h"

namespace {

int UsageError(const std::string& problem) {
  std::cerr << "vornsim: " << problem << "\nTry 'vornsim --help' for more.\n";
  return 64;
}

std::uint64_t NowUs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

TLineSettings LineOf(int master) {
  termios t{};
  TLineSettings line;
  if (::tcgetattr(master, &t) != 0) return line;
  switch (::cfgetospeed(&t)) {
    case B9600: line.Baud = 9600; break;
    case B19200: line.Baud = 19200; break;
    case B38400: line.Baud = 38400; break;
    case B57600: line.Baud = 57600; break;
    case B115200: line.Baud = 115200; break;
    default: line.Baud = 0; break;
  }
  line.TwoStopBits = (t.c_cflag & CSTOPB) != 0;
  return line;
}

bool WriteAll(int fd, const TBytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (n < 0 && errno != EINTR && errno != EAGAIN)
      return false;
    else {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    }
  }
  return true;
}

// Where the time between frames goes, seen from the module's side: how late
// this simulator put an answer on the line (its own share), and how long the
// program took from an answer reaching it (behind an adapter, when the
// adapter passed it on) to the first byte of its next frame.
struct TTurnaround {
  std::uint64_t lateUs = 0, answers = 0;
  std::uint64_t replyUs = 0, replies = 0;
  std::uint64_t lastAnswerAt = 0;

  void answered(std::uint64_t dueUs, std::uint64_t nowUs) {
    lateUs += nowUs - std::min(dueUs, nowUs);
    ++answers;
  }
  void delivered(std::uint64_t nowUs) { lastAnswerAt = nowUs; }
  void heard(std::uint64_t nowUs) {
    if (lastAnswerAt == 0) return;
    replyUs += nowUs - lastAnswerAt;
    ++replies;
    lastAnswerAt = 0;
  }
  static double mean(std::uint64_t sum, std::uint64_t n) {
    return n ? static_cast<double>(sum) / static_cast<double>(n) : 0.0;
  }
};

// The package's version as a module reports it (its last three digits)
// and the calendar day of its stamp (days since 1970 to year, month, day).
void SetPackageIdent(const TBytes& package, TModuleSimOptions& options) {
  const TPackageScan scan = ScanPackage(package);
  std::string digits;
  for (const char c : scan.Version)
    if (c >= '0' && c <= '9') digits.push_back(c);
  digits = std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
  for (int i = 0; i < 3; ++i)
    options.PackageVersion[i] =
        static_cast<std::uint8_t>(digits[digits.size() - 3 + static_cast<std::size_t>(i)] - '0');
  long long days = std::strtoll(scan.Stamp.c_str(), nullptr, 10) / 86400 + 719468;
  const long long era = days / 146097, doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  options.PackageDay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  options.PackageMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  options.PackageYear = static_cast<int>(yoe + era * 400 + (options.PackageMonth <= 2));
}

// Bench mode: one object a module, in the order they were plugged.
void WriteModules(std::ostream& out, const TModuleSim& sim, const std::map<std::uint32_t, TBytes>* image) {
  out << "  \"modules\": [";
  bool firstModule = true;
  for (const TPluggedModule& m : sim.Modules()) {
    out << (firstModule ? "" : ",") << "\n    {\"version_before\": \"" << int{m.VersionBefore[0]} << "."
        << int{m.VersionBefore[1]} << "." << int{m.VersionBefore[2]} << "\", \"frames\": {";
    bool first = true;
    for (const auto& [kind, n] : m.Frames) {
      out << (first ? "" : ", ") << "\"" << kind << "\": " << n;
      first = false;
    }
    out << "}, \"records_accepted\": " << m.RecordsAccepted << ", \"restarts\": " << m.Restarts
        << ", \"image_equals_package\": "
        << (image == nullptr     ? "null"
            : m.Memory == *image ? "true"
                                 : "false")
        << "}";
    firstModule = false;
  }
  out << "\n  ],\n";
}

void WriteJson(const std::string& path, const TModuleSim& sim, const std::string& imageVerdict, bool lineRate,
               const TTurnaround& turnaround, const std::map<std::uint32_t, TBytes>* image, bool bench) {
  std::ofstream out(path, std::ios::trunc);
  const TModuleSimStats& s = sim.Stats();
  out << "{\n  \"frames\": {";
  bool first = true;
  for (const auto& [kind, n] : s.Frames) {
    out << (first ? "" : ",") << "\n    \"" << kind << "\": " << n;
    first = false;
  }
  out << "\n  },\n"
      << "  \"records_accepted\": " << s.RecordsAccepted << ",\n"
      << "  \"duplicates\": " << s.Duplicates << ",\n"
      << "  \"bad_check_bytes\": " << s.BadCheckBytes << ",\n"
      << "  \"wrong_line_setting\": " << s.WrongLineSetting << ",\n"
      << "  \"restarts\": " << s.Restarts << ",\n"
      << "  \"wrong_answers\": " << s.WrongAnswers << ",\n"
      << "  \"doubled_answers\": " << s.DoubledAnswers << ",\n"
      << "  \"skipped_bytes\": " << s.SkippedBytes << ",\n";
  if (s.EraseAfterVersionUs) out << "  \"erase_after_version_ms\": " << *s.EraseAfterVersionUs / 1000 << ",\n";
  if (lineRate && s.WritingEndUs > s.WritingStartUs) {
    // 57600 baud, 11 bits a byte (start, 8 data, 2 stop): the line's own time.
    const double wire = static_cast<double>(s.WritingBytes) * 11.0 / 57600.0;
    const double measured = static_cast<double>(s.WritingEndUs - s.WritingStartUs) / 1e6;
    out << "  \"writing\": {\"bytes\": " << s.WritingBytes << ", \"seconds\": " << measured
        << ", \"wire_seconds\": " << wire << ", \"ratio\": " << measured / wire
        << ", \"program_reply_us\": " << TTurnaround::mean(turnaround.replyUs, turnaround.replies)
        << ", \"simulator_late_us\": " << TTurnaround::mean(turnaround.lateUs, turnaround.answers) << "},\n";
  }
  if (bench) WriteModules(out, sim, image);
  out << "  \"image_equals_package\": " << imageVerdict << "\n}\n";
}

// Plays the module on the line until a stop signal is read from stopSignals
// or the module dies: what the program sends is fed to it, and its answers go
// out when they are due and the adapter (if any) passes them on.
void Serve(int master, int stopSignals, TModuleSim& sim, TUsbAdapterModel& adapter, TTurnaround& turnaround) {
  while (!sim.Dead()) {
    // Microsecond waits: a reply is due when the line would have carried it,
    // and reaches the program when the adapter passes it on.
    std::uint64_t waitUs = 200000;
    for (const auto due : {sim.NextDue(), adapter.NextDelivery()}) {
      if (!due) continue;
      const std::uint64_t now = NowUs();
      waitUs = *due <= now ? 0 : std::min<std::uint64_t>(*due - now, waitUs);
    }
    const timespec timeout{static_cast<time_t>(waitUs / 1000000), static_cast<long>(waitUs % 1000000) * 1000};
    pollfd p[2]{{master, POLLIN, 0}, {stopSignals, POLLIN, 0}};
    const int ready = ::ppoll(p, 2, &timeout, nullptr);
    if (ready > 0 && p[1].revents != 0) return;
    if (ready > 0 && (p[0].revents & POLLIN)) {
      std::uint8_t buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) {
        turnaround.heard(NowUs());
        sim.Feed(buf, static_cast<std::size_t>(n), LineOf(master), NowUs());
      }
    } else if (ready > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // no reader: do not spin
    } else {
      sim.Feed(nullptr, 0, LineOf(master), NowUs());  // a frozen module wakes up
    }
    const auto dueUs = sim.NextDue();
    const TBytes out = sim.Due(NowUs());
    if (!out.empty()) {
      turnaround.answered(dueUs.value_or(0), NowUs());
      adapter.Take(out, NowUs());
    }
    const TBytes passed = adapter.Deliver(NowUs());
    if (passed.empty()) continue;
    if (!WriteAll(master, passed)) return;
    turnaround.delivered(NowUs());
  }
}

}  // namespace

int main(int argc, char** argv) {
  EnsureStandardStreams();
  const std::vector<std::string> args(argv, argv + argc);
  // --version last asks for the program's; before a value it sets the module's.
  if (args.size() >= 2 && args.back() == "--version") {
    std::cout << "vornsim " << VORN_VERSION << "\n";
    return 0;
  }
  TSimArguments arguments;
  const std::string problem = ParseSimArguments(args, arguments);
  if (arguments.Help) {
    PrintSimUsage(std::cout);
    return 0;
  }
  if (!problem.empty()) return UsageError(problem);
  TModuleSimOptions& options = arguments.Module;
  const std::string &expectPackage = arguments.ExpectPackage, &jsonPath = arguments.Json;
  if (arguments.ExitWithParent) {
    // Started for a program that may be killed: do not outlive it.
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) return 0;
  }

  std::map<std::uint32_t, TBytes> expectedImage;
  if (!expectPackage.empty()) {
    std::ifstream in(expectPackage, std::ios::binary);
    if (!in) {
      std::cerr << "vornsim: cannot open " << expectPackage << "\n";
      return 1;
    }
    const TBytes package(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
    expectedImage = PackageImage(package);
    SetPackageIdent(package, options);
  }

  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    std::cerr << "vornsim: no pseudo-terminal: " << std::strerror(errno) << "\n";
    return 1;
  }
  const std::string slavePath = ::ptsname(master);
  // A paced line answers on the microsecond; the kernel's default 50 us
  // rounding of timed waits would be charged to the program being measured.
  if (options.LineRate) ::prctl(PR_SET_TIMERSLACK, 1UL);
  // Holding the line's own end open keeps the master from seeing a hang-up
  // each time the program closes the port to switch its settings.
  const int keeper = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios raw{};
  ::tcgetattr(keeper, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(keeper, TCSANOW, &raw);

  // A stop request is read from a descriptor beside the line, not caught by
  // a handler: one that comes before the first wait is kept until the loop
  // reads it, so a parent that stops the module at once is never ignored.
  sigset_t stopSet;
  sigemptyset(&stopSet);
  sigaddset(&stopSet, SIGTERM);
  sigaddset(&stopSet, SIGINT);
  ::pthread_sigmask(SIG_BLOCK, &stopSet, nullptr);
  const int stopSignals = ::signalfd(-1, &stopSet, SFD_CLOEXEC | SFD_NONBLOCK);
  if (stopSignals < 0) {
    std::cerr << "vornsim: no signal descriptor: " << std::strerror(errno) << "\n";
    return 1;
  }
  std::signal(SIGPIPE, SIG_IGN);
  std::cout << slavePath << std::endl;

  TModuleSim sim(options);
  TUsbAdapterModel adapter(std::uint64_t{options.AdapterLatencyMs} * 1000, NowUs());
  TTurnaround turnaround;
  Serve(master, stopSignals, sim, adapter, turnaround);
  std::string verdict = "null";
  if (!expectPackage.empty()) verdict = sim.Memory() == expectedImage ? "true" : "false";
  if (!jsonPath.empty())
    WriteJson(jsonPath, sim, verdict, options.LineRate, turnaround, expectPackage.empty() ? nullptr : &expectedImage,
              options.Modules > 0);
  ::close(stopSignals);
  ::close(keeper);
  ::close(master);  // like a pulled adapter when the module died
  return 0;
}
