// console_probe.exe TEXT ACTION PROGRAM [ARGS...]: starts PROGRAM in a
// console of its own, as Explorer starts a double-clicked console program,
// waits (at most 60 s) until that console shows TEXT, writes what it shows
// then on standard output, and does ACTION: "close" closes the console's
// window as its close button does, "key" presses Enter there, "none" does
// nothing. For a key it first waits for the console window to bear the
// program's name (its file's name without .exe), which a double-clicked
// program gives it once it waits. It then waits (at most 60 s) for the
// program's end and writes "exit N" (or "still running"). Exits 2 when TEXT
// never showed.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

// Standard output as the probe was started with it: attaching to a console
// puts that console's handles in its place.
HANDLE gOut = nullptr;

void Say(const std::wstring& text) {
  const int size = static_cast<int>(text.size());
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), n, nullptr, nullptr);
  DWORD written = 0;
  ::WriteFile(gOut, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// What the console attached shows, a line a row, spaces at the ends cut.
std::wstring Screen() {
  const HANDLE out = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  std::wstring text;
  if (out != INVALID_HANDLE_VALUE && ::GetConsoleScreenBufferInfo(out, &info)) {
    std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
      DWORD got = 0;
      ::ReadConsoleOutputCharacterW(out, row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &got);
      std::wstring line = row.substr(0, got);
      line.erase(line.find_last_not_of(L' ') + 1);
      text += line + L"\n";
    }
  }
  if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
  return text;
}

void PressEnter() {
  const HANDLE in = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  INPUT_RECORD keys[2]{};
  for (int i = 0; i < 2; ++i) {
    keys[i].EventType = KEY_EVENT;
    keys[i].Event.KeyEvent.bKeyDown = i == 0;
    keys[i].Event.KeyEvent.wRepeatCount = 1;
    keys[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    keys[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  DWORD written = 0;
  ::WriteConsoleInputW(in, keys, 2, &written);
  ::CloseHandle(in);
}

// Waits (at most 60 s) for a window of that title: looked for from
// outside, so that the program finds nobody but itself in its console.
void WaitForWindow(const std::wstring& title) {
  for (int tries = 0; tries < 600 && ::FindWindowW(nullptr, title.c_str()) == nullptr; ++tries) ::Sleep(100);
}

}  // namespace

int main() {
  gOut = ::GetStdHandle(STD_OUTPUT_HANDLE);
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (argv == nullptr || argc < 4) {
    Say(L"usage: console_probe.exe TEXT close|key|none PROGRAM [ARGS...]\n");
    return 64;
  }
  const std::wstring wanted = argv[1];
  const std::wstring action = argv[2];
  std::wstring line;
  for (int i = 3; i < argc; ++i) line += (line.empty() ? L"\"" : L" \"") + std::wstring(argv[i]) + L"\"";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &start,
                        &process)) {
    Say(L"cannot start the program\n");
    return 1;
  }
  // Attached to the program's console only while looking at it: a closing
  // console ends whoever is attached. The first look comes once the program
  // has started (wine takes a second or more); for a key, once it waits,
  // since a program that looks whether it is alone in its console would
  // find the probe there too.
  ::FreeConsole();
  ::Sleep(3000);
  if (action == L"key") {
    std::wstring name = argv[3];
    name = name.substr(name.find_last_of(L"\\/") + 1);
    WaitForWindow(name.substr(0, name.rfind(L".exe")));
  }
  std::wstring shown;
  bool seen = false;
  for (int tries = 0; tries < 600 && !seen; ++tries) {
    ::Sleep(100);
    if (!::AttachConsole(process.dwProcessId)) continue;
    shown = Screen();
    seen = shown.find(wanted) != std::wstring::npos;
    if (seen && action == L"key") PressEnter();
    const HWND window = ::GetConsoleWindow();
    ::FreeConsole();
    if (seen && action == L"close") ::PostMessageW(window, WM_CLOSE, 0, 0);
  }
  Say(shown);
  if (!seen) {
    ::TerminateProcess(process.hProcess, 1);
    return 2;
  }
  DWORD code = 0;
  if (::WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0 && ::GetExitCodeProcess(process.hProcess, &code))
    Say(L"exit " + std::to_wstring(code) + L"\n");
  else
    Say(L"still running\n");
  return 0;
}
