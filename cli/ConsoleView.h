#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "TFlashRun.h"

// IfNewer answers Yes exactly when the package is newer than the module's
// program, as the question's wording says: a bench needs no keyboard.
enum class TAnswer { Ask, Yes, No, IfNewer };

// The running sequence on a terminal: step captions as the window names
// them, a progress bar while writing (plain lines when not on a terminal)
// and the version question.
class TConsoleView final : public TWizardView {
 public:
  TConsoleView(TAnswer answer, bool quiet, std::size_t packageBytes);

  void showStep(TStepCode code) override;
  void showProgress(int percent) override;
  void setEraseGauge(std::uint32_t elapsedMs) override;
  void appendIdent(const std::string& identText) override;
  bool askConfirmation(const TJudgement& judgement) override;

  // What tells --only-if-newer, while the question is put, whether the
  // package is newer (the run's own judgement).
  void judgeBy(std::function<bool()> packageNewer) { FPackageNewer = std::move(packageNewer); }
  // Ends a progress line so that later output starts on its own line.
  void finishLine();

 private:
  void print(const std::string& line);
  void overwrite(const std::string& line);

  const TAnswer FAnswer;
  std::function<bool()> FPackageNewer;
  const bool FQuiet;
  const bool FTerminal;
  const std::size_t FPackageBytes;
  bool FOpenLine = false;
  std::size_t FOpenWidth = 0;  // characters on the open line
  std::string FCurText;        // caption of the step last highlighted
  int FShownPercent = -1;
  TWritingPace FPace;
};

// The caption the window shows for a step that highlights a panel; empty
// for codes that highlight none.
std::string StepCaption(TStepCode code);
