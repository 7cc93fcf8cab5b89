#pragma once

#include <string>

// True when the port names a pseudo-terminal (followed through links), the
// only kind of line a simulated module is served on.
bool IsPseudoTerminal(const std::string& deviceName);
