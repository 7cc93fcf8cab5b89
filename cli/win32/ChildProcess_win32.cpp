#include "../ChildProcess.h"

#include <windows.h>

#include "Utf16.h"

struct TChildProcess::TSystem {
  PROCESS_INFORMATION Process{};
  HANDLE Out = nullptr, Err = nullptr;
  int Status = -1;
};

namespace {

// One argument as the C runtime of the child splits its command line:
// quotes around it, a quote escaped, backslashes doubled before a quote.
std::wstring Quoted(const std::wstring& arg) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

void CloseIf(HANDLE& handle) {
  if (handle != nullptr) ::CloseHandle(handle);
  handle = nullptr;
}

}  // namespace

TChildProcess::TChildProcess() : FSystem(std::make_unique<TSystem>()) {}

TChildProcess::~TChildProcess() {
  Wait();
  CloseIf(FSystem->Out);
  CloseIf(FSystem->Err);
}

std::string TChildProcess::SelfPath() {
  wchar_t path[32768];
  const DWORD n = ::GetModuleFileNameW(nullptr, path, 32768);
  return n > 0 ? Narrow(std::wstring(path, n)) : std::string("vornflash-cli.exe");
}

bool TChildProcess::Start(const std::vector<std::string>& args, std::string& error) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE outWrite = nullptr, errWrite = nullptr;
  if (!::CreatePipe(&FSystem->Out, &outWrite, &inherit, 0) || !::CreatePipe(&FSystem->Err, &errWrite, &inherit, 0)) {
    error = "no pipe: error " + std::to_string(::GetLastError());
    CloseIf(outWrite);
    return false;
  }
  ::SetHandleInformation(FSystem->Out, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(FSystem->Err, HANDLE_FLAG_INHERIT, 0);
  HANDLE nul =
      ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = nul;
  start.hStdOutput = outWrite;
  start.hStdError = errWrite;
  std::wstring line;
  for (const std::string& arg : args) line += (line.empty() ? L"" : L" ") + Quoted(Widen(arg));
  // Its own process group: Ctrl-C reaches it only as this program passes
  // it on (Interrupt), once this program has seen it.
  const BOOL started = ::CreateProcessW(Widen(args[0]).c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &start, &FSystem->Process);
  const DWORD why = ::GetLastError();
  CloseIf(outWrite);
  CloseIf(errWrite);
  if (nul != INVALID_HANDLE_VALUE) ::CloseHandle(nul);
  if (!started) {
    error = args[0] + ": cannot start it (error " + std::to_string(why) + ")";
    return false;
  }
  ::CloseHandle(FSystem->Process.hThread);
  FSystem->Process.hThread = nullptr;
  return true;
}

std::size_t TChildProcess::Read(TStream stream, char* buffer, std::size_t size) {
  HANDLE pipe = stream == TStream::Out ? FSystem->Out : FSystem->Err;
  DWORD got = 0;
  if (pipe == nullptr || !::ReadFile(pipe, buffer, static_cast<DWORD>(size), &got, nullptr)) return 0;
  return got;
}

void TChildProcess::Interrupt() {
  if (FSystem->Process.hProcess != nullptr) ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, FSystem->Process.dwProcessId);
}

int TChildProcess::Wait() {
  if (FSystem->Process.hProcess != nullptr) {
    ::WaitForSingleObject(FSystem->Process.hProcess, INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(FSystem->Process.hProcess, &code);
    FSystem->Status = static_cast<int>(code);
    ::CloseHandle(FSystem->Process.hProcess);
    FSystem->Process.hProcess = nullptr;
  }
  return FSystem->Status;
}

bool TerminalMovesCursor() {
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  return ::GetConsoleMode(out, &mode) != 0 &&
         ::SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING | ENABLE_PROCESSED_OUTPUT) != 0;
}
