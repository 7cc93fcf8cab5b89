#pragma once

#include <string>
#include <vector>

// The system's folder of trusted keys (/etc/vornflash/trusted-keys here,
// %ProgramData%\VornFlash\trusted-keys on Windows); empty where the system
// does not say where it is.
std::string SystemKeyFolder();
// Where a program looks when it is told no folders: the system's folder,
// then trusted-keys beside the program (a company's zip can carry its key).
std::vector<std::string> DefaultKeyFolders();
