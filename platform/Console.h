#pragma once

#include <string>
#include <vector>

// What a console program needs from the system.

// The program's arguments in UTF-8 (Windows hands them over in UTF-16).
std::vector<std::string> ProgramArguments(int argc, char** argv);
// What the program writes to std::cout, std::cerr and std::clog is UTF-8:
// a console shows it as such (on Windows through the console's wide output,
// its code page untouched). A pipe or a file gets the UTF-8 itself, except
// on Windows where the program has a console: there it gets the console's
// code page (852 on a Polish system), which cmd's type and more and
// PowerShell's pipes read it in. A reader that goes away (a closed pipe, a
// vanished terminal) does not end the program: its output is only a report.
void PrepareConsole();
// PrepareConsole for a window program that answers on the command line
// (--help): its text goes to the console it was started from, unless it
// was redirected to a file or a pipe.
void UseParentConsole();
bool StdinIsTerminal();
bool StdoutIsTerminal();
// For a program whose output and questions a parent passes on to its own
// console (ConsoleRelay.h): Std*IsTerminal answer for that console.
void ShowAsTerminal(bool out, bool in);
// One line typed on the terminal or console of standard input, without
// its line end, in UTF-8; false at its end. Reads past the C library, so a
// thread left waiting here never holds up the program's end.
bool ReadTerminalLine(std::string& line);

// Whether closing the console the program is attached to ends it, whatever
// it does (Windows); a terminal that closes only tells (a hang-up).
bool ClosingConsoleEndsProgram();
// Whether the program was started alone in a console of its own, as a
// double-click in Explorer starts a console program: the console closes
// when the program ends, with whatever it said.
bool AloneInOwnConsole();
// Names the program's console window (where it has one of its own).
void TitleConsole(const std::string& title);
// Waits for a key on that console (nothing to wait for without one).
void WaitForKey();

// From here on, Ctrl-C and termination requests set InterruptRequested(),
// and a terminal or console that closes sets HangUpRequested(), instead of
// ending the program. A Windows console that closes ends the program a few
// seconds later whatever it does: the close is held for as long as the
// system allows (CloseHold.h), so that a program that ends meanwhile ends
// with its own exit code.
void WatchBreakRequests();
bool InterruptRequested();
bool HangUpRequested();
inline bool BreakRequested() { return InterruptRequested() || HangUpRequested(); }
// The same requests from elsewhere than the system (a parent that passes
// them on): from any thread.
void RaiseInterrupt();
void RaiseHangUp();
