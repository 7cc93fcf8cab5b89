#pragma once

#include <string>
#include <vector>

#include "SimDevice.h"
#include "TFlashRun.h"
#include "UMemo.h"
#include "URoot.h"

// The wizard as the program runs it: the window, its run, its log window
// and, with --demo, the module simulated inside the program. The program,
// the walk and the tests build it here alike.
class TWizardWindow {
 public:
  explicit TWizardWindow(const std::vector<std::string>& args);
  // The run's last displays happen while the window still exists.
  ~TWizardWindow() { run.waitForWorker(); }
  TWizardWindow(const TWizardWindow&) = delete;
  TWizardWindow& operator=(const TWizardWindow&) = delete;

  // False for a refused package: the wizard never runs
  // (form.refusedPackageText() says why).
  bool started() const { return form.started(); }

  TSimulatedModule demo;  // served only with --demo
  TForm1 form;
  TFlashRun run;
  TForm2 log;
};
