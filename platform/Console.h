#pragma once

#include <string>
#include <vector>

// What a console program needs from the system.

// The program's arguments in UTF-8 (Windows hands them over in UTF-16).
std::vector<std::string> ProgramArguments(int argc, char** argv);
// What the program writes to std::cout, std::cerr and std::clog is UTF-8:
// a console shows it as such (on Windows through the console's wide output,
// its code page untouched), a pipe or a file gets the UTF-8 itself. A reader
// that goes away (a closed pipe, a vanished terminal) does not end the
// program: its output is only a report.
void PrepareConsole();
// PrepareConsole for a window program that answers on the command line
// (--help): its text goes to the console it was started from, unless it
// was redirected to a file or a pipe.
void UseParentConsole();
bool StdinIsTerminal();
bool StdoutIsTerminal();

// From here on, Ctrl-C and termination requests set InterruptRequested(),
// and a terminal or console that closes sets HangUpRequested(), instead of
// ending the program. A Windows console that closes ends the program a few
// seconds later whatever it does: the close is held for as long as the
// system allows, so that a run that ends meanwhile saves its log and report.
void WatchBreakRequests();
bool InterruptRequested();
bool HangUpRequested();
inline bool BreakRequested() { return InterruptRequested() || HangUpRequested(); }
// The same requests from elsewhere than the system (a parent that passes
// them on): from any thread.
void RaiseInterrupt();
void RaiseHangUp();
