#pragma once

#include <cstddef>
#include <string>

#include "CliOptions.h"
#include "TFlashRun.h"

// A service bench on options.port: programs each module that is plugged in,
// waits until it is unplugged, and goes on with the next, until Ctrl-C or
// until options.count modules were programmed. Each module gets a line on
// standard output and one in the report; the end a summary. Answers the
// exit code: 0 when no module failed, 1 when one did, 3 when Ctrl-C broke
// off a module's programming, 4 when the port cannot be opened. A port that
// goes away after the bench has had it is an adapter pulled out: the bench
// waits for one of that name to be plugged in and goes on.
// `package` is the one every module gets, as loaded once.
int RunBench(const TOptions& options, const TPackage& package);
