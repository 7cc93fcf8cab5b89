/*
 * Gives a fixed absolute path, so the result is never empty and needs no lookup.
 */
#include "KeyFolders.h"

std::string SystemKeyFolder() { return "/etc/vornflash/trusted-keys"; }
