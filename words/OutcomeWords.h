#pragma once

#include <string>

#include "TFailure.h"
#include "TFlashRun.h"

// The end of a run as the window tells it whole, in the operator's
// language: what happened, what it left on the module and what the
// operator does next.
struct TOutcomeWords {
  std::string what;    // the result, and why where it failed
  std::string module;  // the module's state now
  std::string next;    // the next step, "Co dalej: ..."
};

// Every record written; `restart` tells why the restart went unconfirmed
// (kind None where it was confirmed).
TOutcomeWords ProgrammedOutcome(const std::string& result, const std::string& version, const TFailure& restart);
// The operator answered No; `moduleProgram` is what the module said of its
// program (may be empty).
TOutcomeWords DeclinedOutcome(const std::string& result, const std::string& moduleProgram);
TOutcomeWords ErrorOutcome(const std::string& result, const TFailure& failure);
TOutcomeWords BrokenOutcome(const std::string& result, TLeftOnModule left);
// The chosen port would not open when the run was to start.
TOutcomeWords PortFailureOutcome(const std::string& port, const TOpenFailure& failure);
