#pragma once

#include <string>

// The directory of the running executable, without a trailing separator.
std::string ProgramDir();
