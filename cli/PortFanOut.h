#pragma once

#include <string>
#include <vector>

#include "CliOptions.h"

// Several ports at once: this program runs again for each port with that
// port alone (the engine's state is the process's), all at the same time,
// and shows what each says: a line of its own per port on a terminal, lines
// headed by the port's name otherwise. With --log each gets its own file,
// the port's name added to the name given. Answers 0 when every port ended
// programmed; otherwise the code they share, or 1 when they differ.
int RunPortFanOut(const std::vector<std::string>& args, const TOptions& options);

// `log` with the port's name before its extension: bench.txt and
// /dev/ttyUSB0 give bench-ttyUSB0.txt.
std::string LogForPort(const std::string& log, const std::string& port);
// The arguments of the run for `port`: the given ones without their ports
// and log, then that port and its log.
std::vector<std::string> ArgumentsForPort(const std::vector<std::string>& args, const std::string& port,
                                          const std::string& log);
