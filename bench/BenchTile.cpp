/*
 * Turns what a run tells into what its tile shows. runStarts() clears the tile for a new run;
 * take() then moves the state along by the run's step codes until the Done event sets the module's
 * result and counts it. The moment writing began is kept between events, and secondsLeft() reckons
 * from it. The caller passes the time in, and both calls must use the same steady clock.
 */
#include "BenchTile.h"

#include "TFlashRun.h"

const char* TileStateName(TTileState state) {
  switch (state) {
    case TTileState::Idle: return "idle";
    case TTileState::Waiting: return "waiting";
    case TTileState::Identifying: return "identifying";
    case TTileState::Asking: return "asking";
    case TTileState::Preparing: return "preparing";
    case TTileState::Erasing: return "erasing";
    case TTileState::Writing: return "writing";
    case TTileState::Restarting: return "restarting";
    case TTileState::Programmed: return "programmed";
    case TTileState::Declined: return "declined";
    case TTileState::Failed: return "failed";
    case TTileState::Broken: return "broken off";
    case TTileState::AdapterMissing: return "adapter missing";
    case TTileState::PortFailed: return "port failed";
    case TTileState::Stopping: return "stopping";
    case TTileState::Stopped: return "stopped";
    case TTileState::RunFailed: return "run failed";
  }
  // Reached only by a value outside the enumeration; without a default case the compiler can warn
  // of a state that has no name.
  return "?";
}

// TServiceBench relies on this twice: to count a module lost when its run crashes, and to keep its
// state on show when a stop is asked for.
bool WorksOnModule(TTileState state) {
  switch (state) {
    case TTileState::Identifying:
    case TTileState::Asking:
    case TTileState::Preparing:
    case TTileState::Erasing:
    case TTileState::Writing:
    case TTileState::Restarting: return true;
    default: return false;
  }
}

namespace {

// The state a step of the run shows; none for a step that changes nothing
// here (the end's codes come with the module's result).
std::optional<TTileState> StateOfStep(TStepCode code) {
  switch (code) {
    case TStepCode::Identification:
    case TStepCode::AskIdentification:
    case TStepCode::EnterLoaderWithoutApp: return TTileState::Identifying;
    case TStepCode::AwaitAnswer: return TTileState::Asking;
    case TStepCode::ResetIntoLoader:
    case TStepCode::ReadLoaderVersion: return TTileState::Preparing;
    case TStepCode::EraseMemory:
    case TStepCode::EraseDone: return TTileState::Erasing;
    case TStepCode::InviteProgramming:
    case TStepCode::PrepareWriting:
    case TStepCode::WriteRecord:
    case TStepCode::RecordDone: return TTileState::Writing;
    case TStepCode::Restart: return TTileState::Restarting;
    default: return std::nullopt;
  }
}

// Any word not listed, "error" among them, gives Failed, so an unknown result is not shown as a
// success.
TTileState StateOfResult(const std::string& result) {
  if (result == "programmed") return TTileState::Programmed;
  if (result == "declined") return TTileState::Declined;
  if (result == "broken off") return TTileState::Broken;
  return TTileState::Failed;
}

}  // namespace

// Modules, Figures and Handled stay, so the counts go on from run to run and a returning adapter's
// run can be told which module to leave alone.
void TBenchTile::runStarts() {
  State = TTileState::Waiting;
  WaitingForNext = false;
  Text.clear();
  Hint.clear();
  EraseBegun = false;
}

void TBenchTile::take(const TBenchEvent& e, TClock::time_point now) {
  using K = TBenchEvent::TKind;
  switch (e.Kind) {
    case K::Waiting:
      // How the module before ended stays on the tile, green or red.
      if (State == TTileState::Programmed || State == TTileState::Declined || State == TTileState::Failed)
        WaitingForNext = true;
      else
        State = TTileState::Waiting;
      break;
    case K::Module:
      ++Modules;
      WaitingForNext = false;
      State = TTileState::Identifying;
      Before = e.Version;
      After.clear();
      Text.clear();
      Hint.clear();
      Percent = 0;
      EraseMs = 0;
      // Otherwise the time left could be reckoned from the writing of the module before.
      FWriteStart.reset();
      break;
    case K::Step: {
      const TStepCode code = StepCodeOf(e.Code);
      // Once set, it holds through the later steps, until the module is done, the run ends or a
      // new one starts.
      if (StepIs(code, TStepFlag::EraseBegun)) EraseBegun = true;
      if (code == TStepCode::PrepareWriting) FWriteStart = now;
      if (const auto state = StateOfStep(code)) State = *state;
      break;
    }
    case K::Percent: Percent = e.Percent; break;
    case K::Erasing:
      EraseMs = e.Ms;
      EraseLimitMs = e.LimitMs;
      break;
    case K::Done:
      // Set first, because the counting below reads it. A module broken off is counted as failed.
      State = StateOfResult(e.Result);
      Before = e.Before;
      After = e.After;
      Text = e.Text;
      Hint = e.Hint;
      EraseBegun = false;
      FWriteStart.reset();
      if (State == TTileState::Programmed) {
        ++Figures.Programmed;
        Figures.ProgrammedSeconds.push_back(e.Seconds);
      } else if (State == TTileState::Declined) {
        ++Figures.Declined;
      } else {
        ++Figures.Failed;
      }
      break;
    case K::Handled: Handled = e.Handled; break;
    // The state is left to TServiceBench::runEnded(), which can tell a missing adapter from a port
    // that would not open.
    case K::PortLost:
      Text = e.Text;
      Hint = e.Hint;
      break;
    case K::Answer:
    case K::Other: break;
  }
}

std::optional<long> TBenchTile::secondsLeft(TClock::time_point now) const {
  // At 0 percent there is no pace to go by, and the division below would be by zero.
  if (State != TTileState::Writing || !FWriteStart || Percent <= 0 || Percent >= 100) return std::nullopt;
  const auto elapsed = now - *FWriteStart;
  // With 40 s gone at 25 percent, 40 * 75 / 25 leaves 120 s; a fraction of a second is dropped.
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::seconds>(elapsed * (100 - Percent) / Percent).count());
}
