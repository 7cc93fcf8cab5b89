#include "LogStore.h"

#include "PrintableText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FileSystem.h"

void TLogStore::Append(std::string line) {
  std::lock_guard<std::mutex> guard(FLock);
  FLines.push_back(std::move(line));
}

void TLogStore::Clear() {
  std::lock_guard<std::mutex> guard(FLock);
  FLines.clear();
  ++FGeneration;
}

TLogStore::TMark TLogStore::Mark() const {
  std::lock_guard<std::mutex> guard(FLock);
  return {FGeneration, FLines.size()};
}

void TLogStore::DropSince(TMark mark) {
  std::lock_guard<std::mutex> guard(FLock);
  // Emptied since the mark: every line there is now came later.
  const std::size_t keep = mark.generation == FGeneration ? std::min(mark.count, FLines.size()) : 0;
  if (keep == FLines.size()) return;
  FLines.resize(keep);
  ++FGeneration;  // a viewer starts over
}

std::vector<std::string> TLogStore::Lines() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FLines;
}

std::size_t TLogStore::Count() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FLines.size();
}

TLogStore::TDelta TLogStore::Since(std::uint64_t generation, std::size_t seen) const {
  std::lock_guard<std::mutex> guard(FLock);
  TDelta delta;
  delta.generation = FGeneration;
  delta.total = FLines.size();
  // A stale generation or a count past the end restarts from 0: with 5 lines held, a seen of 3 in
  // the current generation gives the last 2, an old generation gives all 5.
  const std::size_t from = (generation == FGeneration && seen <= FLines.size()) ? seen : 0;
  delta.lines.assign(FLines.begin() + static_cast<std::ptrdiff_t>(from), FLines.end());
  return delta;
}

bool TLogStore::SaveAndClear(const std::string& path, std::string& error, TSave mode, const std::string& heading,
                             std::string* systemWords) {
  std::lock_guard<std::mutex> guard(FLock);
  std::FILE* file = OpenFile(path, mode == TSave::Append ? "ab" : "wb");
  if (file == nullptr) {
    const char* words = std::strerror(errno);
    error = "Cannot create file \"" + path + "\". " + words;
    if (systemWords) *systemWords = words;
    return false;
  }
  bool ok = heading.empty() || (std::fwrite(heading.data(), 1, heading.size(), file) == heading.size() &&
                                std::fwrite("\r\n", 1, 2, file) == 2);
  for (const std::string& line : FLines) {
    if (!ok) break;
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size() || std::fwrite("\r\n", 1, 2, file) != 2) {
      ok = false;
      break;
    }
  }
  const int savedErrno = errno;
  if (std::fclose(file) != 0) ok = false;
  if (!ok) {
    const char* words = std::strerror(savedErrno ? savedErrno : errno);
    error = "Cannot write file \"" + path + "\". " + words;
    if (systemWords) *systemWords = words;
    return false;
  }
  FLines.clear();
  ++FGeneration;
  return true;
}

TLogStore& LogStore() {
  static TLogStore store;
  return store;
}

// A line may carry text from a file (a package's name, a trusted comment):
// nothing in it may split it into two or steer the terminal it is read on.
void AddLog(std::string line) { LogStore().Append(Printable(line)); }
