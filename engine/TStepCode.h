#pragma once

#include <cstdint>

// The one numbering shared by the engine (its current step) and the window
// (what it shows). The values are the protocol's and never change; what each
// code means, who enters it and its timing are in the step table
// (StepTable.h).
enum class TStepCode : std::uint8_t {
  None = 0,    // the engine's code before its first run
  Broken = 1,  // broken off by the operator
  Error = 2,
  WizardReset = 3,
  WindowShown = 4,
  PageServiceMode = 5,  // switch the control panel to service mode
  PageUnplugKrt = 6,    // unplug the KRT cable from the module
  PassToPortPage = 7,
  PagePort = 8,  // choose the serial port
  PortAccepted = 9,
  Identification = 10,  // display only
  AskIdentification = 11,
  AwaitAnswer = 12,  // the operator answers the version question
  Unused13 = 13,
  Unused14 = 14,
  ResetIntoLoader = 15,
  EnterLoaderWithoutApp = 16,
  ReadLoaderVersion = 17,
  EraseMemory = 18,
  EraseDone = 19,
  Unused20 = 20,
  Unused21 = 21,
  InviteProgramming = 22,
  PrepareWriting = 23,
  WriteRecord = 24,
  RecordDone = 25,
  Unused26 = 26,
  Restart = 27,  // all records written: back to the application
  Finished = 28,
  FinishedOrDeclined = 29,
  PagePlugKrt = 30,       // plug the KRT cable back in
  PageLeaveService = 31,  // leave service mode
};
inline constexpr TStepCode kLastStepCode = TStepCode::PageLeaveService;

constexpr std::uint8_t Value(TStepCode code) { return static_cast<std::uint8_t>(code); }
constexpr TStepCode StepCodeOf(unsigned value) { return static_cast<TStepCode>(value); }
// The wizard's pages follow one another in code order.
constexpr TStepCode NextCode(TStepCode code) { return StepCodeOf(Value(code) + 1u); }
constexpr TStepCode PreviousCode(TStepCode code) { return StepCodeOf(Value(code) - 1u); }
