#pragma once

#include <string>

#include "TFlashRun.h"

// A line of advice for the operator after a run that ended in an error, or
// empty where none helps.
std::string HintFor(const TRunOutcome& run);

// The module as --identify reports it, a fact a line.
std::string IdentifyText(const TRunOutcome& run);
