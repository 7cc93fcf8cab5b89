/*
 * Runs one test case in an emulated machine and gives its results back through files in a shared
 * folder. Ports are set up first, because boot turns the ones it finds into QEMU arguments and
 * then starts the emulator as a child process. From then on the test follows the case by polling
 * files in the results folder, while pull and plug go over the monitor socket. The child's process
 * id is the shared state: it is positive only while there is a child still to be reaped, and the
 * waits, finish and the destructor all go by it.
 */
#include "Guest.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string TBuilt::Cli() { return VORNFLASH_CLI_PATH; }
std::string TBuilt::Sim() { return VORNSIM_PATH; }
std::string TBuilt::Pack() { return VORNPACK_PATH; }
std::string TBuilt::GuestTest() { return VM_GUEST_TEST_PATH; }

// The socket's name joins this process's id and the folder's last name, so test processes running
// side by side, or cases with differently named folders, do not meet on one socket.
TGuest::TGuest(fs::path results) : FResults(std::move(results)) {
  fs::remove_all(FResults);
  fs::create_directories(FResults);
  // The programs in the guest run as an ordinary user and write here.
  fs::permissions(FResults, fs::perms::all);
  // A socket's path is short: not in a build folder that may lie deep.
  FMonitorPath = "/tmp/vornvm-" + std::to_string(::getpid()) + "-" + FResults.filename().string() + ".sock";
}

TGuest::~TGuest() {
  // The check matters beyond tidiness: kill with -1 would signal every process this user may
  // signal.
  if (FQemu > 0) {
    ::kill(FQemu, SIGKILL);
    ::waitpid(FQemu, nullptr, 0);
  }
  // A port whose summary was taken has been stopped once already and gets a second Stop here.
  for (auto& [name, port] : FPorts) port.Sim->Stop();
  ::unlink(FMonitorPath.c_str());
}

TGuest::TPort& TGuest::startSim(const std::string& port, std::vector<std::string> simArgs) {
  // The reference handed back stays good as more ports are added, since a std::map does not move
  // its entries. The key "uart" is the one boot looks for, so an adapter's id must differ from it.
  TPort& p = FPorts[port];
  p.Sim = std::make_unique<TSimProcess>();
  simArgs.insert(simArgs.end(), {"--json", (FResults / ("sim-" + port + ".json")).string()});
  std::string error;
  p.Pty = p.Sim->Start(simArgs, error, TBuilt::Sim());
  // Not an ASSERT, which returns without a value and so cannot stand in a function that returns
  // one. After a failed start the case goes on with an empty path.
  EXPECT_FALSE(p.Pty.empty()) << error;
  return p;
}

void TGuest::uart(std::vector<std::string> simArgs) { startSim("uart", std::move(simArgs)); }

void TGuest::adapter(const std::string& id, std::vector<std::string> simArgs, bool plugged) {
  startSim(id, std::move(simArgs)).Plugged = plugged;
  FAdapters.push_back(id);
}

void TGuest::boot(const std::string& script) {
  {
    // The inner block closes the stream, so the whole script is written before the guest starts.
    std::ofstream out(FResults / "case.sh");
    out << "export PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8\n"
        << "VORNFLASH_CLI=" << TBuilt::Cli() << " VORN_GUEST_TEST=" << TBuilt::GuestTest() << "\n"
        << ". " << VM_GUEST_HELPERS << "\n"
        << "cd " << FResults.string() << "\n"
        << script << "\n";
  }
  const std::string guest = VM_GUEST_DIR;
  // With panic=-1 a kernel panic reboots at once, and -no-reboot turns that reboot into the
  // emulator's exit. A crashed guest is thus seen as ended instead of using up the time limit.
  std::vector<std::string> args{"qemu-system-x86_64",
                                "-accel",
                                "tcg",
                                "-m",
                                "512",
                                "-smp",
                                "1",
                                "-nodefaults",
                                "-display",
                                "none",
                                "-no-reboot",
                                "-kernel",
                                guest + "/vmlinuz",
                                "-initrd",
                                guest + "/initramfs.gz",
                                "-append",
                                "console=ttyS0 quiet panic=-1 vornshare=" + FResults.string(),
                                "-serial",
                                "file:" + (FResults / "console.log").string(),
                                "-virtfs",
                                "local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap",
                                "-virtfs",
                                "local,path=" + FResults.string() + ",mount_tag=results,security_model=none",
                                "-monitor",
                                "unix:" + FMonitorPath + ",server=on,wait=off"};
  // Serial ports are numbered in the order of their -serial options: the console log above takes
  // ttyS0, so this one becomes ttyS1.
  if (const auto uart = FPorts.find("uart"); uart != FPorts.end())
    args.insert(args.end(), {"-chardev", "serial,id=uart,path=" + uart->second.Pty, "-serial", "chardev:uart"});
  if (!FAdapters.empty()) args.push_back("-usb");
  for (const std::string& id : FAdapters) {
    const TPort& p = FPorts[id];
    // The line is made for an unplugged adapter too, because plug later names it in its
    // device_add.
    args.insert(args.end(), {"-chardev", "serial,id=line-" + id + ",path=" + p.Pty});
    if (p.Plugged) args.insert(args.end(), {"-device", "usb-serial,chardev=line-" + id + ",id=" + id});
  }
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must not change or go away before the
  // spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string log = (FResults / "qemu.log").string();
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Actions run in the order they were added: standard output is the log by now, so errors join it
  // there.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const int rc = ::posix_spawnp(&FQemu, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error instead of setting errno, and leaves the process id unspecified
  // when it fails. With -1 the waits end at once and finish returns -1.
  if (rc != 0) FQemu = -1;
  ASSERT_EQ(rc, 0) << "qemu-system-x86_64: " << std::strerror(rc) << " (scripts/deps.sh vm installs it)";
}

bool TGuest::running() {
  if (FQemu <= 0) return false;
  int status = 0;
  // Zero means the child still runs. Any other answer means there is nothing left to wait for, and
  // the id is forgotten because the system may give it to another process.
  if (::waitpid(FQemu, &status, WNOHANG) == 0) return true;
  FQemu = -1;
  return false;
}

bool TGuest::waitFor(const std::string& name, const std::string& text, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  for (;;) {
    // Once more after the guest ended: what it wrote last counts.
    const bool on = running();
    // The file is read whole on each round, and one that does not exist yet reads as empty.
    if (file(name).find(text) != std::string::npos) return true;
    if (!on || Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool TGuest::waitForFile(const std::string& name, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  for (;;) {
    const bool on = running();
    // Existing says nothing of the content: the file may still be empty or half written.
    if (fs::exists(FResults / name)) return true;
    if (!on || Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string TGuest::monitor(const std::string& command) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::strerror(errno);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and one byte is held back, so the path always ends in a null.
  std::strncpy(address.sun_path, FMonitorPath.c_str(), sizeof address.sun_path - 1);
  std::string answer;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    answer = "connect: " + std::string(std::strerror(errno));
    ::close(fd);
    return answer;
  }
  // The monitor greets with its prompt, then answers each command line and
  // prompts again.
  const auto readToPrompt = [&] {
    std::string got;
    // Each call has its own ten seconds, so one command can take about twenty. Polling in steps of
    // 100 ms lets a silent monitor run into this limit.
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (got.find("(qemu) ") == std::string::npos && Clock::now() < until) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[512];
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) break;
      // Pieces are joined before the search, so a prompt split as "(qe" and "mu) " is still found.
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  };
  // The greeting's prompt must be used up first, or it would be taken for the end of the command's
  // answer.
  readToPrompt();
  const std::string line = command + "\n";
  if (::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) answer = readToPrompt();
  ::close(fd);
  return answer;
}

namespace {

// The monitor took the command: it prompted again, and said no error.
void ExpectTaken(const std::string& command, const std::string& answer) {
  // Asking for the prompt also catches a failed connection, a short write and a timeout, whose
  // answers lack it.
  EXPECT_TRUE(answer.find("(qemu) ") != std::string::npos && answer.find("Error") == std::string::npos)
      << command << ": " << answer;
}

}  // namespace

void TGuest::pull(const std::string& id) {
  const std::string command = "device_del " + id;
  ExpectTaken(command, monitor(command));
}

void TGuest::plug(const std::string& id) {
  const std::string command = "device_add usb-serial,chardev=line-" + id + ",id=" + id;
  ExpectTaken(command, monitor(command));
}

int TGuest::finish(std::chrono::seconds limit) {
  const auto until = Clock::now() + limit;
  while (running() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Asked afresh, so a guest that ended just as the time ran out still counts as finished.
  if (running()) {
    ::kill(FQemu, SIGKILL);
    ::waitpid(FQemu, nullptr, 0);
    FQemu = -1;
    ADD_FAILURE() << "the guest did not end within " << limit.count() << " s; its console:\n" << file("console.log");
    return -1;
  }
  const std::string rc = file("case.rc");
  // Empty covers a missing file as well, so a case that never ran is not mistaken for one that
  // returned 0.
  if (rc.empty()) {
    ADD_FAILURE() << "the guest ended without running its case; its console:\n"
                  << file("console.log") << "\nqemu: " << file("qemu.log");
    return -1;
  }
  return std::stoi(rc);
}

std::string TGuest::file(const std::string& name) const {
  std::ifstream in(FResults / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double TGuest::bootSeconds() const {
  const std::string booted = file("booted");
  return booted.empty() ? -1 : std::stod(booted);
}

nlohmann::json TGuest::simSummary(const std::string& port) {
  const auto p = FPorts.find(port);
  if (p == FPorts.end()) return {};
  p->second.Sim->Stop();
  const std::string text = file("sim-" + port + ".json");
  // Text that is not valid JSON gives a discarded value instead of an exception; an unknown port
  // or an empty file gives null.
  return text.empty() ? nlohmann::json() : nlohmann::json::parse(text, nullptr, false);
}
