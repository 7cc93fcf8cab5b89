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
// Reads them; answers what is wrong with them in the installed language,
// or nothing.
std::string ParseBenchOptions(const std::vector<std::string>& args, TBenchOptions& options);
// The bench's way to start the program, as the usage's synopsis writes its
// items ("--bench", "[--port DEVICE]...", ...), and how to ask for its own
// usage ("--bench --help"): the window's usage shows both.
std::vector<std::string> BenchSynopsis();
std::string BenchHelpSynopsis();
// The bench's usage, in the installed language.
void PrintBenchUsage(std::ostream& out);
