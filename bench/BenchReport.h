#pragma once

#include <string>

#include "TFlashRun.h"

// A line of the bench's report for a tile's run that was killed or
// crashed, which said nothing of its end: an error whose module and traffic
// nobody knows, in the command line's report format.
std::string DiedReportLine(unsigned tile, const std::string& adapter, const std::string& port,
                           const std::string& packageFile, const std::string& reason);

// A tile's log beside the report: bench.jsonl and tile 2 give bench-tile2.txt.
std::string TileLogPath(const std::string& report, unsigned tile);
// The report's name when none was given: vornbench-20260105-143012.jsonl.
std::string DefaultReportName();
