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

// Whom a key folder or a key file in it must be left to: the system's
// administrator, or the user the program runs as (who could change the
// program itself). Where anybody else may change `path`, or a link leads
// it to a place anybody else may change, the answer is what they may
// change (the path itself, a folder above it, or a link's target); where
// nobody may, it is empty.
std::string WritableByOthers(const std::string& path, bool isFolder);
