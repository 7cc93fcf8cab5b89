#include <chrono>
#include <thread>

#include "UTrans.h"

void TMyThr::Execute() {
  auto pollInterval = std::chrono::milliseconds(20);
  TStepCode remembered = 0;
  std::int32_t shownShare = 0;
  bool writingShown = false;
  for (;;) {
    std::this_thread::sleep_for(pollInterval);
    const TStepCode s = FMod->doStep();
    if (s == remembered) {
      if (s == 18) SetEraseGauge();
    } else {
      switch (FMod->getStep()) {
        case 2:
          ShowEngineStep();
          FMod->endProc();
          break;
        case 11:
        case 16:
        case 19:
          ShowEngineStep();
          break;
        case 12: AskConfirmation(); break;
        case 18:
          ShowEngineStep();
          SetEraseGauge();
          break;
        case 23:
          // Every record costs three slices, so the writing time follows
          // the poll interval.
          pollInterval = std::chrono::milliseconds(2);
          ShowEngineStep();
          break;
        case 24:
          if (!writingShown) {
            ShowEngineStep();
            writingShown = true;
          }
          break;
        case 25:
          if (FMod->FPercent != shownShare) ShowProgress();
          shownShare = FMod->FPercent;
          break;
        case 27:
          FMod->FPercent = 100;
          ShowProgress();
          ShowEngineStep();
          break;
        case 28:
          ShowFinished();
          FMod->endProc();
          break;
        default: break;
      }
      remembered = FMod->getStep();
    }
    if (FMod->FStopRequested) return;
  }
}

void TMyThr::ShowEngineStep() {
  Synchronize([this] {
    if (auto* view = FMod->View()) view->showStep(FMod->getStep());
  });
}

void TMyThr::ShowFinished() {
  Synchronize([this] {
    if (auto* view = FMod->View()) view->showStep(29);
  });
}

void TMyThr::ShowProgress() {
  Synchronize([this] {
    if (auto* view = FMod->View()) view->showProgress(FMod->FPercent);
  });
}

void TMyThr::SetEraseGauge() {
  Synchronize([this] {
    if (auto* view = FMod->View()) view->setEraseGauge(EraseElapsed);
  });
}

void TMyThr::AskConfirmation() {
  Synchronize([this] {
    if (FMod->FQuestion.empty()) return;  // the engine waits at 12 until the run is broken
    TWizardView* view = FMod->View();
    if (view) view->appendIdent(FMod->FIdentText);
    const bool yes = view != nullptr && view->askConfirmation(FMod->FQuestion);
    if (!yes) {
      if (view) view->showStep(29);
      FMod->breakProc();
    } else {
      FMod->setStep(15);
    }
    FMod->FQuestion.clear();
  });
}
