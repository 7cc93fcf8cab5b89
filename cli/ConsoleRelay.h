#pragma once

#include <string>
#include <vector>

#include "CliOptions.h"

// A run in a Windows console: closing the console window ends every program
// attached to it within seconds, whatever it is doing, which would leave a
// module half written and its log and report unsaved. So the run is this
// program started again with no console (as each port's run of several
// ports is), and this one stays with the console: it shows what the run
// writes as it comes, asks its question there and passes the answer back,
// and passes Ctrl+C and the close on. A closed console then ends this
// program alone: the run breaks off at once before its erase, and once the
// erase has begun finishes the module, its log and report saved either way.
bool RunNeedsOwnProcess(const TOptions& options);
// Answers the run's exit code.
int RunInOwnProcess(const std::vector<std::string>& args, const TOptions& options);

// The run's arguments: the given ones, then what tells it that this program
// passes its console on, and which of its streams are that console ("o"
// output, "i" input, "-" neither).
std::vector<std::string> ArgumentsForOwnProcess(const std::vector<std::string>& args, bool out, bool in);
