#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

// Which file a name leads to: two names of one file (a link, a second
// hard link, another spelling) have one identity.
struct TFileIdentity {
  std::uint64_t Device = 0;  // the device, or on Windows the volume's serial number
  std::uint64_t Index = 0;   // the inode, or on Windows the file's index on its volume
  friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};
// The identity of the file `path` leads to; none where nothing is there
// (or it cannot be looked at).
std::optional<TFileIdentity> IdentityOf(const std::string& path);

// Why a file that should be read whole was not.
enum class TFileFault {
  None,
  Missing,     // no such file
  NotAFile,    // a folder, a FIFO, a device: what was opened is no regular file
  Unreadable,  // it could not be opened or read (SystemWords says why)
  TooLarge     // larger than the caller's limit: not read
};
struct TFileRead {
  TFileFault Fault = TFileFault::None;
  std::string SystemWords;  // the system's own reason, for Unreadable
  std::uint64_t Size = 0;   // the file's size as opened (also for TooLarge)
  TFileIdentity Identity;   // of the file opened
};
// Reads the regular file `path` whole into `bytes`. It is opened first,
// without waiting (a FIFO or a device never holds the caller), and only
// what was opened is checked and read, so that a name swapped in between
// cannot lead the read elsewhere; a file of more than `limit` bytes is not
// read.
TFileRead ReadRegularFile(const std::string& path, std::uint64_t limit, std::vector<std::uint8_t>& bytes);
