#include "Console.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <io.h>
#include <iostream>
#include <memory>
#include <mutex>
#include <shellapi.h>
#include <streambuf>

#include "CloseHold.h"
#include "Utf16.h"

namespace {

std::atomic<bool> gInterrupted{false};
std::atomic<bool> gHangUp{false};
std::atomic<bool> gShownOut{false}, gShownIn{false};

BOOL WINAPI OnConsoleControl(DWORD type) {
  switch (type) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: gInterrupted = true; return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
      // The system ends the program as soon as this returns: held, a run
      // that breaks off or ends meanwhile saves its log and report, and
      // the program ends by itself with its own exit code.
      const auto seen = std::chrono::steady_clock::now();
      gHangUp = true;
      TCloseHold(std::chrono::steady_clock::now, [](std::chrono::milliseconds ms) {
        ::Sleep(static_cast<DWORD>(ms.count()));
      }).hold(seen);
      return TRUE;
    }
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

// Takes the program's UTF-8 and hands it on in whole characters, widened.
class TWideningBuf : public std::streambuf {
 protected:
  virtual void emit(const std::wstring& wide) = 0;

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
    emit(wide);
  }

  std::mutex FLock;
  std::string FPending;
};

// Writes to a console through its wide output, so that what the console
// shows does not depend on its code page, and the code page, which the
// console shares with the shell that started the program, is left as it
// was.
class TConsoleBuf final : public TWideningBuf {
 public:
  explicit TConsoleBuf(HANDLE console) : FConsole(console) {}

 protected:
  void emit(const std::wstring& wide) override {
    for (std::size_t done = 0; done < wide.size();) {
      DWORD written = 0;
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
      if (!::WriteConsoleW(FConsole, wide.data() + done, chunk, &written, nullptr) || written == 0) return;
      done += written;
    }
  }

 private:
  const HANDLE FConsole;
};

// Into a file or a pipe of a program that has a console, in that console's
// code page: what cmd's type and more and PowerShell read such output in.
// A character the code page lacks becomes its stand-in ('?'). The bytes go
// on through the stream's own buffer, which ends lines as Windows does.
class TCodePageBuf final : public TWideningBuf {
 public:
  TCodePageBuf(UINT codePage, std::streambuf* next) : FCodePage(codePage), FNext(next) {}

 protected:
  void emit(const std::wstring& wide) override {
    const int size = static_cast<int>(wide.size());
    const int n = ::WideCharToMultiByte(FCodePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    ::WideCharToMultiByte(FCodePage, 0, wide.data(), size, bytes.data(), n, nullptr, nullptr);
    FNext->sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  int sync() override { return FNext->pubsync(); }

 private:
  const UINT FCodePage;
  std::streambuf* const FNext;
};

// The streams' own buffers come back before the program's end flushes them.
struct TConsoleStreams {
  std::unique_ptr<std::streambuf> out, err;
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

// The code page a file or a pipe of this program's is read in; none (0) for
// a program without a console, or one that takes UTF-8 as it is.
UINT RedirectedCodePage() {
  const UINT codePage = ::GetConsoleOutputCP();
  return codePage == CP_UTF8 ? 0 : codePage;
}

// The buffer a standard stream writes through: the console's, or one that
// turns UTF-8 into the console's code page; none where UTF-8 goes as it is.
std::unique_ptr<std::streambuf> BufferFor(HANDLE handle, std::streambuf* own) {
  if (IsConsole(handle)) return std::make_unique<TConsoleBuf>(handle);
  if (const UINT codePage = RedirectedCodePage(); codePage != 0) return std::make_unique<TCodePageBuf>(codePage, own);
  return nullptr;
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
  if (!streams.out && (streams.out = BufferFor(::GetStdHandle(STD_OUTPUT_HANDLE), std::cout.rdbuf())))
    streams.oldOut = std::cout.rdbuf(streams.out.get());
  if (!streams.err && (streams.err = BufferFor(::GetStdHandle(STD_ERROR_HANDLE), std::cerr.rdbuf()))) {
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

bool StdinIsTerminal() { return gShownIn || ::_isatty(0) != 0; }
bool StdoutIsTerminal() { return gShownOut || ::_isatty(1) != 0; }

void ShowAsTerminal(bool out, bool in) {
  gShownOut = out;
  gShownIn = in;
}

bool ReadTerminalLine(std::string& line) {
  const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  std::wstring wide;
  if (IsConsole(in)) {
    // Typed and ended with Enter, the console hands the line over whole.
    wchar_t buffer[512];
    DWORD got = 0;
    while (::ReadConsoleW(in, buffer, 512, &got, nullptr) && got > 0) {
      wide.append(buffer, got);
      if (wide.back() == L'\n') break;
    }
    if (wide.empty()) return false;
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r')) wide.pop_back();
    line = Narrow(wide);
    return true;
  }
  std::string bytes;
  char c = 0;
  DWORD got = 0;
  while (::ReadFile(in, &c, 1, &got, nullptr) && got == 1 && c != '\n') bytes.push_back(c);
  if (bytes.empty() && got == 0) return false;
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  line = bytes;
  return true;
}

bool ClosingConsoleEndsProgram() {
  DWORD process = 0;
  return ::GetConsoleProcessList(&process, 1) > 0;
}

bool AloneInOwnConsole() {
  DWORD processes[2] = {};
  return ::GetConsoleProcessList(processes, 2) == 1;
}

void TitleConsole(const std::string& title) { ::SetConsoleTitleW(Widen(title).c_str()); }

void WaitForKey() {
  const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  if (!IsConsole(in)) return;
  ::FlushConsoleInputBuffer(in);
  INPUT_RECORD record{};
  DWORD got = 0;
  while (::ReadConsoleInputW(in, &record, 1, &got) && got == 1)
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
}

void WatchBreakRequests() { ::SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

bool InterruptRequested() { return gInterrupted.load(); }
bool HangUpRequested() { return gHangUp.load(); }
void RaiseInterrupt() { gInterrupted = true; }
void RaiseHangUp() { gHangUp = true; }
