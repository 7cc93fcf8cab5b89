#include "../ChildProcess.h"

#include <windows.h>

#include <cstdio>

#include "Utf16.h"

struct TChildProcess::TSystem {
  PROCESS_INFORMATION Process{};
  HANDLE Out = nullptr, Err = nullptr;
  HANDLE Channel = nullptr;  // the write end of the child's standard input
  TEnd End;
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
  CloseIf(FSystem->Channel);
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
  HANDLE inRead = nullptr, outWrite = nullptr, errWrite = nullptr;
  if (!::CreatePipe(&inRead, &FSystem->Channel, &inherit, 0) || !::CreatePipe(&FSystem->Out, &outWrite, &inherit, 0) ||
      !::CreatePipe(&FSystem->Err, &errWrite, &inherit, 0)) {
    error = "no pipe: error " + std::to_string(::GetLastError());
    CloseIf(inRead);
    CloseIf(outWrite);
    return false;
  }
  // The child inherits only its own ends; the runs start one after another,
  // so no child holds another's channel open.
  ::SetHandleInformation(FSystem->Channel, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(FSystem->Out, HANDLE_FLAG_INHERIT, 0);
  ::SetHandleInformation(FSystem->Err, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = inRead;
  start.hStdOutput = outWrite;
  start.hStdError = errWrite;
  std::wstring line;
  for (const std::string& arg : args) line += (line.empty() ? L"" : L" ") + Quoted(Widen(arg));
  // No console of its own and none shared: Ctrl+C reaches it only as this
  // program passes it on, and a closing console, which ends every program
  // attached to it a few seconds later, does not end a run that is writing
  // a module: the run finishes it once it sees this program gone.
  // Out of the job the console's host may end with itself, where the job
  // lets it go.
  const auto create = [&](DWORD flags) {
    return ::CreateProcessW(Widen(args[0]).c_str(), line.data(), nullptr, nullptr, TRUE,
                            DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP | flags, nullptr, nullptr, &start,
                            &FSystem->Process);
  };
  const BOOL started = create(CREATE_BREAKAWAY_FROM_JOB) || create(0);
  const DWORD why = ::GetLastError();
  CloseIf(inRead);
  CloseIf(outWrite);
  CloseIf(errWrite);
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

void TChildProcess::Send(const std::string& text) {
  std::lock_guard<std::mutex> guard(FSending);
  if (FSystem->Channel == nullptr) return;
  const std::string line = text + "\n";
  DWORD written = 0;
  ::WriteFile(FSystem->Channel, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

TChildProcess::TEnd TChildProcess::Wait() {
  if (FSystem->Process.hProcess != nullptr) {
    ::WaitForSingleObject(FSystem->Process.hProcess, INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(FSystem->Process.hProcess, &code);
    FSystem->End = {static_cast<int>(code), TEndKind::Exited, {}};
    // A crash ends a program with its exception's status (0xC0000005 and
    // the like), which is no exit code of this program.
    if (code >= 0xC0000000u) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%08lX", static_cast<unsigned long>(code));
      const std::string cause = std::string("status 0x") + hex;
      FSystem->End = {1, TEndKind::Crashed, cause};
    }
    ::CloseHandle(FSystem->Process.hProcess);
    FSystem->Process.hProcess = nullptr;
  }
  return FSystem->End;
}

std::size_t ReadParentChannel(char* buffer, std::size_t size) {
  DWORD got = 0;
  if (!::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, static_cast<DWORD>(size), &got, nullptr)) return 0;
  return got;
}

bool TerminalMovesCursor() {
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  return ::GetConsoleMode(out, &mode) != 0 &&
         ::SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING | ENABLE_PROCESSED_OUTPUT) != 0;
}
