#include "Console.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t gInterrupted = 0;
volatile std::sig_atomic_t gHangUp = 0;
void OnInterrupt(int) { gInterrupted = 1; }
void OnHangUp(int) { gHangUp = 1; }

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

bool InterruptRequested() { return gInterrupted != 0; }
bool HangUpRequested() { return gHangUp != 0; }

std::string OpenFailureHint(int code) {
  if (code == EACCES) return "Add yourself to the dialout group (sudo usermod -aG dialout $USER) and log in again.";
  return {};
}
