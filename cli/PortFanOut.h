#pragma once

#include <string>
#include <vector>

#include "CliOptions.h"

// Several ports at once: this program runs again for each port with that
// port alone (the engine's state is the process's), all at the same time,
// and shows what each says: a line of its own per port on a terminal, lines
// headed by the port's name otherwise. With --log each gets its own file,
// the port's name added to the name given. Ctrl-C and a hang-up reach each
// run from here, as what they are; a run that is killed or crashes gets its
// line and report line from here. Ports whose names reach one device are
// wrong usage. Answers 0 when every port ended programmed; otherwise the
// code they share, or 1 when they differ.
int RunPortFanOut(const std::vector<std::string>& args, const TOptions& options);

// A short name for each port, unique among them: /dev/ttyUSB0 gives
// ttyUSB0, /dev/serial/by-id/x gives serial-by-id-x; a name that two ports
// would share gets a number on the second.
std::vector<std::string> PortTags(const std::vector<std::string>& ports);
// `log` with the port's tag before its extension: bench.txt and ttyUSB0
// give bench-ttyUSB0.txt.
std::string LogForPort(const std::string& log, const std::string& tag);
// The arguments of the run for `port`: the given ones without their ports
// and log, then that port, the channel to this program, and its log.
std::vector<std::string> ArgumentsForPort(const std::vector<std::string>& args, const std::string& port,
                                          const std::string& log);
