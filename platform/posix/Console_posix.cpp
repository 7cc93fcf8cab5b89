#include "Console.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// Lock-free, so that a signal handler and other threads may both set them.
std::atomic<bool> gInterrupted{false};
std::atomic<bool> gHangUp{false};
std::atomic<bool> gShownOut{false}, gShownIn{false};
static_assert(std::atomic<bool>::is_always_lock_free);
void OnInterrupt(int) { gInterrupted = true; }
void OnHangUp(int) { gHangUp = true; }

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

void PrepareConsole() { std::signal(SIGPIPE, SIG_IGN); }

// A terminal program here has its parent's terminal already.
void UseParentConsole() { PrepareConsole(); }

bool StdinIsTerminal() { return gShownIn || ::isatty(STDIN_FILENO) == 1; }
bool StdoutIsTerminal() { return gShownOut || ::isatty(STDOUT_FILENO) == 1; }

void ShowAsTerminal(bool out, bool in) {
  gShownOut = out;
  gShownIn = in;
}

bool ReadTerminalLine(std::string& line) {
  std::string bytes;
  char c = 0;
  ssize_t got = 0;
  while ((got = ::read(STDIN_FILENO, &c, 1)) == 1 || (got < 0 && errno == EINTR && !gInterrupted && !gHangUp)) {
    if (got != 1) continue;
    if (c == '\n') break;
    bytes.push_back(c);
  }
  if (bytes.empty() && got != 1) return false;
  line = bytes;
  return true;
}

// A closing terminal sends a hang-up, which the program answers itself.
bool ClosingConsoleEndsProgram() { return false; }
bool AloneInOwnConsole() { return false; }
void TitleConsole(const std::string&) {}
void WaitForKey() {}

void WatchBreakRequests() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  action.sa_handler = OnHangUp;
  sigaction(SIGHUP, &action, nullptr);
}

bool InterruptRequested() { return gInterrupted.load(); }
bool HangUpRequested() { return gHangUp.load(); }
void RaiseInterrupt() { gInterrupted = true; }
void RaiseHangUp() { gHangUp = true; }
