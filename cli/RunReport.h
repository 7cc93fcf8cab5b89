#pragma once

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "LogStore.h"
#include "TFlashRun.h"

// One run as a line of JSON, appended to the --report file: when, where,
// which module, which package (with its SHA-256), and how it ended, so that
// a script or a bench keeps a record of what was written where.
class TRunReport {
 public:
  explicit TRunReport(std::string port);

  // The tile of a bench window the run is for, and the adapter the tile is
  // bound to (the port's name may change when it is plugged in again).
  void tile(unsigned number, const std::string& adapter);
  // The package as loaded, or, when it was refused (null), its file alone.
  void package(const TPackage* loaded, const std::string& fileName);
  // What the package's signature check found.
  void signature(const TSignatureCheck& check);
  // The run's end: the module as the run found it, the traffic, the result.
  void outcome(const TRunOutcome& run, const std::string& result, int exitCode);
  // An end before any run: the port would not open, the package was refused.
  void refused(const std::string& result, int exitCode, const std::string& reason);
  // A run that was killed or crashed: an error whose module and traffic
  // nobody knows.
  void died(const TChildProcess::TEnd& end);

  // Appends the line in one piece (other runs may append to the same file
  // at the same time); false with `error` set when the file would not take it.
  bool appendTo(const std::string& path, std::string& error);

 private:
  std::chrono::system_clock::time_point FStart;
  std::chrono::steady_clock::time_point FStartedAt;
  nlohmann::json FLine;
};

// Saves the diagnostic log, if one was asked for, and empties it; a log
// that cannot be written does not change how the run ended.
void SaveLog(const std::string& path, TLogStore::TSave mode = TLogStore::TSave::Replace);
// Appends the run's line to the report, if one was asked for; a report
// that cannot be written does not change how the run ended.
void SaveReport(const std::string& path, TRunReport& report);
// How a run ended, in the report's word for it (the record's).
std::string ResultText(TRunEnd end);
