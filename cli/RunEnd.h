#pragma once

#include <functional>
#include <string>

#include "ConsoleView.h"
#include "TFlashRun.h"

// A run on the console to its end: Ctrl-C breaks it off, and so does a
// hang-up before the erase (once it has begun the module has no program
// until the run ends); `opened` once the port has opened. The progress
// line is ended after the run.
TRunOutcome RunOnConsole(TFlashRun& run, const std::string& port, TConsoleView& view,
                         const std::function<void()>& opened = {});

// An error end's reason and hint on standard error, in the operator's
// language; or, for a module whose every record was written, that its
// restart went unconfirmed.
void TellEnd(const TRunOutcome& run);

// A port that would not open, on standard error in the operator's language,
// with the advice that fits; answers the report's English account.
std::string TellOpenFailure(const std::string& port, const TOpenFailure& failure);

// Once in a program: that the adapter behind the port holds the module's
// answers back, and how to lower its timer, on standard error in the
// operator's language.
void TellSlowAdapter(const TFlashRun& run);

// The module as --identify reports it, a fact a line.
std::string IdentifyText(const TRunOutcome& run);
