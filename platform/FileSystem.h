#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// File names are UTF-8 throughout the program; these turn them into what
// the system takes (on Windows, UTF-16) at the last moment.

// True when `path` names a regular file (a directory or a device does not
// count).
bool IsRegularFile(const std::string& path);
// std::fopen for a UTF-8 name.
std::FILE* OpenFile(const std::string& path, const char* mode);
// The path a stream or std::filesystem call takes for a UTF-8 name.
std::filesystem::path PathFromUtf8(const std::string& path);
// Appends `text` to the file (made if missing) in one write of a file
// opened for appending, so that lines that several programs append at
// once never interleave; false with `error` set (the path and the
// system's words) when it could not.
bool AppendWhole(const std::string& path, const std::string& text, std::string& error);
