#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// What `vornflash --bench` was asked for: the command line's options of
// the same names, and --start.
struct TBenchOptions {
  bool Bench = false;
  std::vector<std::string> Ports;  // every --port: a tile each
  std::string Package;
  bool OnlyIfNewer = false;
  std::vector<std::string> TrustedKeys;
  std::string Report;
  bool Start = false;  // starts every tile at once
  std::string Language;
  unsigned TimeScale = 1;  // a simulated module's faster clock
  std::string Screenshot;  // a picture of the window once every tile has shown what it does, then the end
  bool Help = false;
};

// True when the arguments (after the program's own path) ask for the bench.
bool AsksForBench(const std::vector<std::string>& args);
// Reads them; answers what is wrong with them, or nothing.
std::string ParseBenchOptions(const std::vector<std::string>& args, TBenchOptions& options);
void PrintBenchUsage(std::ostream& out);
