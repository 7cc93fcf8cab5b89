#pragma once

#include <string>

// True when `path` names a regular file (a directory or a device does not
// count). File names are UTF-8 throughout the program.
bool IsRegularFile(const std::string& path);
