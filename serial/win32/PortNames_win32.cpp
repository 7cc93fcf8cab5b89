#include "PortNames.h"

std::string PortNameForNumber(const std::string& written, unsigned long) { return "COM" + written; }

// Windows has no pseudo-terminals: every COM port may be a real module.
bool IsPseudoTerminal(const std::string&) { return false; }
