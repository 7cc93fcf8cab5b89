#pragma once

#include <string>

#include "TFailure.h"
#include "TFlashRun.h"

// A run's failure and the advice after it, in the operator's language, for
// both front ends: worded from the engine's facts (TFailure), never from
// its log text.

// Why the run failed (or why its restart went unconfirmed); empty for none.
std::string FailureText(const TFailure& failure);
// For a run whose every record was written: that its restart went
// unconfirmed, and why.
std::string ProgrammedButText(const TFailure& why);
// What the operator can do next; empty where nothing helps.
std::string FailureHint(const TFailure& failure);
// "Hint: " in the operator's language, before a hint on its own line.
std::string HintPrefix();
// That the port would not open, with the system's words.
std::string PortOpenFailureText(const std::string& port, const std::string& systemWords);
// What the operator can do about a port that would not open; empty where
// nothing helps.
std::string OpenFailureHint(TOpenFailureKind kind);
// How a run ended, in one line: "Result: programmed (1545 records, 80.3 s)".
std::string RunResultText(TRunEnd end, std::int32_t records, double seconds);
// What a run broken off left on the module; empty where it left it as it was.
std::string LeftOnModuleText(TLeftOnModule left);
