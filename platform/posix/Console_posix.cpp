#include "Console.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// Lock-free, so that a signal handler and other threads may both set them.
std::atomic<bool> gInterrupted{false};
std::atomic<bool> gHangUp{false};
static_assert(std::atomic<bool>::is_always_lock_free);
void OnInterrupt(int) { gInterrupted = true; }
void OnHangUp(int) { gHangUp = true; }

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

void PrepareConsole() { std::signal(SIGPIPE, SIG_IGN); }

// A terminal program here has its parent's terminal already.
void UseParentConsole() { PrepareConsole(); }

bool StdinIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }
bool StdoutIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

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
