#pragma once

#include <string>

#include "UTrans.h"

// A line of advice for the operator after a run that ended in an error, or
// empty where none helps.
std::string HintFor(const TDataMod& mod);

// The module as --identify reports it, a fact a line.
std::string IdentifyText(const TDataMod& mod);
