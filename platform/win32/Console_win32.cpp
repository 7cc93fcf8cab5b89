#include "Console.h"

#include <windows.h>

#include <atomic>
#include <io.h>
#include <shellapi.h>

#include "Utf16.h"

namespace {

std::atomic<bool> gInterrupted{false};
std::atomic<bool> gHangUp{false};

BOOL WINAPI OnConsoleControl(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: gInterrupted = true; return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The system ends the program a few seconds after this returns; a run
      // that has begun erasing goes on until then.
      gHangUp = true;
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(Narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

void PrepareConsole() {
  ::SetConsoleOutputCP(CP_UTF8);
  ::SetConsoleCP(CP_UTF8);
}

bool StdinIsTerminal() { return ::_isatty(0) != 0; }
bool StdoutIsTerminal() { return ::_isatty(1) != 0; }

void WatchBreakRequests() { ::SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

bool InterruptRequested() { return gInterrupted.load(); }
bool HangUpRequested() { return gHangUp.load(); }

std::string OpenFailureHint(int code) {
  if (code == ERROR_ACCESS_DENIED) return "Another program has the port open: close it and try again.";
  if (code == ERROR_FILE_NOT_FOUND)
    return "No such port: vornflash-cli --list-ports shows the ports this computer has.";
  return {};
}
