#pragma once

#include <string>

// A run that a several-ports run started for one port listens to its
// parent (ChildProcess.h): a break or a hang-up passed on acts as Ctrl-C or
// a hang-up here, and the channel's end, the parent gone (killed, crashed,
// its console closed), acts as a hang-up: a module being written is
// finished, its log and report saved, and no further module is started.
void ListenToParent();

// The mark before a line that tells how a module or a bench ended, in what
// a port's run writes for its parent: the parent keeps such lines on the
// screen, the other lines only until the port's next news.
inline constexpr char kResultMark = '\x1e';
// Writes such a line on standard output: marked where a parent listens
// (ListenToParent was called), as it is otherwise.
void PrintResult(const std::string& line);

// The mark before a question's prompt in what a run whose parent passes its
// console on (ConsoleRelay.h) writes: the parent reads the answer from its
// console and passes it back on the channel.
inline constexpr char kAskMark = '\x05';
// The operator's answer typed after `prompt`: on this program's terminal,
// or on the parent's console where the parent passes it on. False when none
// came: the input's end, a break or a hang-up.
bool AskOperator(const std::string& prompt, std::string& answer);
