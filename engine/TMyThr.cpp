#include <chrono>
#include <thread>

#include "StepTable.h"
#include "UTrans.h"

void TMyThr::Execute() {
  // However the worker ends, a failure escaping a slice included, the run
  // ends with it.
  struct TFinish {
    TDataMod* mod;
    ~TFinish() { mod->finishRun(); }
  } finish{FMod};
  // Received bytes and stop requests wake the worker at once and a new
  // step's first slice runs without sleeping, so the sleep between passes
  // (TDataMod::idleWait) only decides when a resend or a limit is seen;
  // writing does not wait for it.
  TStepCode remembered = TStepCode::None;
  std::int32_t shownShare = 0;
  bool writingShown = false;
  bool stepChanged = true;  // the run's first step was just entered
  for (;;) {
    // A step just entered acts at its first slice (it sends, or passes on):
    // that slice runs at once. Otherwise the pass waits for the poll
    // interval or for received bytes, whichever comes first.
    if (!stepChanged) FMod->waitForWork(FMod->idleWait());
    const TStepCode s = FMod->doStep();
    stepChanged = s != remembered;
    if (!stepChanged) {
      if (StepInfo(s).Worker == TWorkerAction::ShowStepAndEraseGauge) SetEraseGauge();
    } else {
      switch (StepInfo(FMod->getStep()).Worker) {
        case TWorkerAction::Nothing: break;
        case TWorkerAction::ShowStep: ShowEngineStep(); break;
        case TWorkerAction::ShowStepThenEnd:
          ShowEngineStep();
          FMod->endProc();
          break;
        case TWorkerAction::AskQuestion: AskConfirmation(); break;
        case TWorkerAction::ShowStepAndEraseGauge:
          ShowEngineStep();
          SetEraseGauge();
          break;
        case TWorkerAction::ShowStepOnce:
          if (!writingShown) {
            ShowEngineStep();
            writingShown = true;
          }
          break;
        case TWorkerAction::ShowProgressIfChanged:
          if (FMod->percent() != shownShare) ShowProgress();
          shownShare = FMod->percent();
          break;
        case TWorkerAction::ShowAllWritten:
          FMod->setPercent(100);
          ShowProgress();
          ShowEngineStep();
          break;
        case TWorkerAction::ShowFinishedThenEnd:
          ShowFinished();
          FMod->endProc();
          break;
      }
      remembered = FMod->getStep();
    }
    showAddressIfAsked();
    if (FMod->stopRequested()) return;
  }
}

void TMyThr::showAddressIfAsked() {
  // While the scan waits for an answer nothing else moves on the window:
  // the address asked tells that it runs.
  const TStepCode step = FMod->getStep();
  const bool scan = step == TStepCode::AskIdentification || step == TStepCode::EnterLoaderWithoutApp;
  const std::uint8_t address = FMod->address();
  if (!scan || address >= kModuleAddresses) {
    FShownScan = TStepCode::None;
    return;
  }
  if (step == FShownScan && address == FShownAddress) return;
  FShownScan = step;
  FShownAddress = address;
  Synchronize([this, address, loader = step == TStepCode::EnterLoaderWithoutApp] {
    if (auto* view = FMod->View()) view->showAddress(address, loader);
  });
}

void TMyThr::ShowEngineStep() {
  Synchronize([this] {
    if (auto* view = FMod->View()) view->showStep(FMod->getStep());
  });
}

void TMyThr::ShowFinished() {
  Synchronize([this] {
    if (auto* view = FMod->View()) view->showStep(TStepCode::FinishedOrDeclined);
  });
}

void TMyThr::ShowProgress() {
  Synchronize([this] {
    if (auto* view = FMod->View()) view->showProgress(FMod->percent());
  });
}

void TMyThr::SetEraseGauge() {
  Synchronize([this] {
    if (auto* view = FMod->View()) view->setEraseGauge(FMod->eraseElapsed());
  });
}

void TMyThr::AskConfirmation() {
  Synchronize([this] {
    if (!FMod->question()) return;  // the engine waits at 12 until the run is broken
    TWizardView* view = FMod->View();
    if (view) view->appendIdent(FMod->identText());
    const bool yes = view != nullptr && view->askConfirmation(*FMod->question());
    // The answer is the run's before the window shows the end it makes.
    FMod->FDeclined = !yes;
    if (!yes) {
      if (view) view->showStep(TStepCode::FinishedOrDeclined);
      FMod->breakProc();
    } else {
      FMod->setStep(TStepCode::ResetIntoLoader);
    }
    FMod->clearQuestion();
  });
}
