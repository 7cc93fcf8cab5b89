#include "Console.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <io.h>
#include <iostream>
#include <memory>
#include <mutex>
#include <shellapi.h>
#include <streambuf>

#include "Utf16.h"

namespace {

std::atomic<bool> gInterrupted{false};
std::atomic<bool> gHangUp{false};
constexpr DWORD kCloseGraceMs = 4500;

BOOL WINAPI OnConsoleControl(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: gInterrupted = true; return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The system ends the program as soon as this returns (at the latest
      // five seconds after the close): held until just before then, a run
      // that breaks off or ends meanwhile saves its log and report, and
      // the program ends by itself.
      gHangUp = true;
      ::Sleep(kCloseGraceMs);
      return TRUE;
    default: return FALSE;
  }
}

// The length of the longest start of `text` that ends on a whole UTF-8
// character: a character split between two writes waits for the rest.
std::size_t CompleteUtf8Prefix(const std::string& text) {
  std::size_t n = text.size();
  for (std::size_t back = 1; back <= 4 && back <= n; ++back) {
    const auto byte = static_cast<unsigned char>(text[n - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? n - back : n;
  }
  return n;
}

// Writes the program's UTF-8 to a console through its wide output, so that
// what the console shows does not depend on its code page, and the code
// page, which the console shares with the shell that started the program,
// is left as it was.
class TConsoleBuf final : public std::streambuf {
 public:
  explicit TConsoleBuf(HANDLE console) : FConsole(console) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    write(&ch, 1);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    write(s, n);
    return n;
  }

 private:
  void write(const char* s, std::streamsize n) {
    std::lock_guard<std::mutex> guard(FLock);
    FPending.append(s, static_cast<std::size_t>(n));
    const std::size_t complete = CompleteUtf8Prefix(FPending);
    if (complete == 0) return;
    const std::wstring wide = Widen(FPending.substr(0, complete));
    FPending.erase(0, complete);
    for (std::size_t done = 0; done < wide.size();) {
      DWORD written = 0;
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
      if (!::WriteConsoleW(FConsole, wide.data() + done, chunk, &written, nullptr) || written == 0) return;
      done += written;
    }
  }

  const HANDLE FConsole;
  std::mutex FLock;
  std::string FPending;
};

// The streams' own buffers come back before the program's end flushes them.
struct TConsoleStreams {
  std::unique_ptr<TConsoleBuf> out, err;
  std::streambuf* oldOut = nullptr;
  std::streambuf* oldErr = nullptr;
  std::streambuf* oldLog = nullptr;
  ~TConsoleStreams() {
    if (out) std::cout.rdbuf(oldOut);
    if (err) {
      std::cerr.rdbuf(oldErr);
      std::clog.rdbuf(oldLog);
    }
  }
};

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

// A standard handle that leads to a file or a pipe: the caller chose where
// the text goes.
bool Redirected(DWORD id) {
  const DWORD type = ::GetFileType(::GetStdHandle(id));
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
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
  static TConsoleStreams streams;
  std::cout.flush();
  std::cerr.flush();
  const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (!streams.out && IsConsole(out)) {
    streams.out = std::make_unique<TConsoleBuf>(out);
    streams.oldOut = std::cout.rdbuf(streams.out.get());
  }
  const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
  if (!streams.err && IsConsole(err)) {
    streams.err = std::make_unique<TConsoleBuf>(err);
    streams.oldErr = std::cerr.rdbuf(streams.err.get());
    streams.oldLog = std::clog.rdbuf(streams.err.get());
  }
}

void UseParentConsole() {
  const struct {
    DWORD id;
    std::FILE* stream;
  } streams[] = {{STD_OUTPUT_HANDLE, stdout}, {STD_ERROR_HANDLE, stderr}};
  bool needed = false;
  for (const auto& s : streams) needed |= !Redirected(s.id);
  if (needed && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
    // The handles a window program starts with (on the null device by now)
    // do not lead to the console it attached to.
    for (const auto& s : streams) {
      if (Redirected(s.id)) continue;
      std::fflush(s.stream);
      if (std::FILE* f = ::_wfreopen(L"CONOUT$", L"w", s.stream))
        ::SetStdHandle(s.id, reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(f))));
    }
  }
  PrepareConsole();
}

bool StdinIsTerminal() { return ::_isatty(0) != 0; }
bool StdoutIsTerminal() { return ::_isatty(1) != 0; }

void WatchBreakRequests() { ::SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

bool InterruptRequested() { return gInterrupted.load(); }
bool HangUpRequested() { return gHangUp.load(); }
void RaiseInterrupt() { gInterrupted = true; }
void RaiseHangUp() { gHangUp = true; }
