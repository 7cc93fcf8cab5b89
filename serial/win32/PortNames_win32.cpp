#include "PortNames.h"

// Windows has no pseudo-terminals: every COM port may be a real module.
bool IsPseudoTerminal(const std::string&) { return false; }
