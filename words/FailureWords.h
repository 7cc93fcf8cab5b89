#pragma once

#include <span>
#include <string>

#include "TFailure.h"
#include "TFlashRun.h"
#include "Voices.h"

// A run's failure and the advice after it, in both voices: the operator's
// (both front ends) and the record's (the log and the report), worded from
// the engine's facts (TFailure), never from a text.

// One row per failure kind; NoAnswer has one per step it is worded for and
// one (Step None) for any other step.
struct TFailureRow {
  TFailureKind Kind;
  TStepCode Step;  // NoAnswer: the step that went unanswered; None elsewhere
  TVoices Words;
  const char* Hint;  // the operator's next step (Polish source); nullptr where nothing helps
};
std::span<const TFailureRow> FailureRows();
const TFailureRow& FailureRowOf(const TFailure& failure);

// Why the run failed (or why its restart went unconfirmed); empty for none.
std::string FailureText(const TFailure& failure);
// The same as the log and the report keep it: "record 12 of 1545 was not
// acknowledged within 10 s, after 10 sends; came instead: FF FF FF FF".
std::string FailureRecord(const TFailure& failure);
// For a run whose every record was written: that its restart went
// unconfirmed, and why.
std::string ProgrammedButText(const TFailure& why);
// What the operator can do next; empty where nothing helps.
std::string FailureHint(const TFailure& failure);
// "Hint: " in the operator's language, before a hint on its own line.
std::string HintPrefix();
// That the port would not open, with the system's words: "nie można
// otworzyć portu ...", and the report's "cannot open ...".
std::string PortOpenFailureText(const std::string& port, const std::string& systemWords);
std::string PortOpenFailureRecord(const std::string& port, const std::string& systemWords);
// One row per kind of open failure: what the operator can do about it
// (Polish source; nullptr where nothing helps but the system's words).
struct TOpenFailureRow {
  TOpenFailureKind Kind;
  const char* Hint;
};
std::span<const TOpenFailureRow> OpenFailureRows();
// What the operator can do about a port that would not open; empty where
// nothing helps.
std::string OpenFailureHint(TOpenFailureKind kind);
// How a run ended: the operator's line, "Result: programmed (1545 records,
// 80.3 s)", and the record's word, "programmed".
struct TRunEndRow {
  TRunEnd End;
  TVoices Words;
};
std::span<const TRunEndRow> RunEndRows();
std::string RunResultText(TRunEnd end, std::int32_t records, double seconds);
std::string RunEndRecord(TRunEnd end);

// What a run left on the module: after a break (Broken, both voices) and
// as the module's state after any end (State, the operator's).
struct TLeftRow {
  TLeftOnModule Left;
  TVoices Broken;
  TVoices State;
};
std::span<const TLeftRow> LeftOnModuleRows();
const TLeftRow& LeftOnModuleRow(TLeftOnModule left);
// What a run broken off left on the module; empty where it left it as it was.
std::string LeftOnModuleText(TLeftOnModule left);
std::string LeftOnModuleRecord(TLeftOnModule left);
// The module's state after a run that left it so.
std::string ModuleStateText(TLeftOnModule left);
