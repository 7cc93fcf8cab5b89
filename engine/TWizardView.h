#pragma once

#include <cstdint>
#include <string>

#include "ModuleIdent.h"
#include "TStepCode.h"

// What the running sequence shows and asks. The window implements it with
// widgets, the command line with a terminal; the engine calls it only on the
// main thread, by a hand-over for which the worker thread waits.
class TWizardView {
 public:
  virtual ~TWizardView() = default;
  virtual void showStep(TStepCode code) = 0;
  // The share of the package written, 0 to 100.
  virtual void showProgress(int percent) = 0;
  // Milliseconds spent erasing, against the erase step's limit.
  virtual void setEraseGauge(std::uint32_t elapsedMs) = 0;
  // Adds the module's version text to the identification step's caption.
  virtual void appendIdent(const std::string& identText) = 0;
  // The version question, worded by the front end from the judgement;
  // true for Yes.
  virtual bool askConfirmation(const TJudgement& judgement) = 0;
  // The address the scan asks now (0 to 15): the running program's
  // identification, or with `loader` the boot loader's entry. A front end
  // that shows no scan leaves it.
  virtual void showAddress(std::uint8_t /*address*/, bool /*loader*/) {}
};
