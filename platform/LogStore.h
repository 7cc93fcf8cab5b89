#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// The diagnostic log: whole lines in call order, appended from any thread.
// Front ends read it; nothing else in the program reads it back.
class TLogStore {
 public:
  void Append(std::string line);
  void Clear();
  // Where the log stands, and the drop of every line appended since then
  // (a viewer of the log starts over when any is dropped).
  struct TMark {
    std::uint64_t generation = 0;
    std::size_t count = 0;
  };
  TMark Mark() const;
  void DropSince(TMark mark);
  std::vector<std::string> Lines() const;
  std::size_t Count() const;

  // Lines appended since `seen` (a count within the current generation).
  // `generation` changes whenever the log is emptied, so a viewer knows to
  // start over.
  struct TDelta {
    std::uint64_t generation = 0;
    std::size_t total = 0;
    std::vector<std::string> lines;
  };
  TDelta Since(std::uint64_t generation, std::size_t seen) const;

  // Writes every line followed by CR LF to `path`, replacing the file (or
  // adding to its end, after `heading` when one is given), then empties the
  // log; one step with respect to appends. On failure the log keeps every
  // line and `error` tells why; `systemWords`, where given, gets the
  // system's own words alone (for a front end that words the rest itself).
  enum class TSave { Replace, Append };
  bool SaveAndClear(const std::string& path, std::string& error, TSave mode = TSave::Replace,
                    const std::string& heading = {}, std::string* systemWords = nullptr);

 private:
  mutable std::mutex FLock;
  std::vector<std::string> FLines;
  std::uint64_t FGeneration = 0;
};

TLogStore& LogStore();
void AddLog(std::string line);
