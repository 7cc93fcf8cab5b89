#pragma once

#include <string>
#include <vector>

// What a console program needs from the system.

// The program's arguments in UTF-8 (Windows hands them over in UTF-16).
std::vector<std::string> ProgramArguments(int argc, char** argv);
// Output is UTF-8, and a reader that goes away (a closed pipe, a vanished
// terminal) does not end the program: its output is only a report.
void PrepareConsole();
bool StdinIsTerminal();
bool StdoutIsTerminal();

// From here on, Ctrl-C and termination requests set InterruptRequested(),
// and a terminal or console that closes sets HangUpRequested(), instead of
// ending the program.
void WatchBreakRequests();
bool InterruptRequested();
bool HangUpRequested();

// A line of advice for a port that would not open with this system error,
// or empty.
std::string OpenFailureHint(int code);
