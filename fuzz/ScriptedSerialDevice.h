#pragma once

#include <cstdint>
#include <deque>
#include <vector>

// The far end of the line for the engine's fuzz target: bytes the test puts
// in are what the port reads; every write the program makes is kept. The
// serial backend of the fuzz build opens every device name onto it.
struct TScriptedLine {
  std::deque<std::uint8_t> incoming;
  std::vector<std::vector<std::uint8_t>> written;
  bool open = false;
};

TScriptedLine& ScriptedLine();
