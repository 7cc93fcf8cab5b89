/*
 * Describes every step code in one constant table: who enters it, what the window highlights, what
 * the worker does and how long a reply may take. StepInfo finds a row by using the code as an
 * index, so the order of the rows is part of the contract and is checked while compiling.
 * ShownCode works on the codes alone and relies on their numeric order. The table never changes,
 * so any thread may read it without a lock.
 */
#include "StepTable.h"

#include <algorithm>
#include <array>

namespace {

using C = TStepCode;
using P = TPanel;
using K = TPanelColor;
using E = TEnteredBy;
using W = TWorkerAction;
using F = TStepFlag;

// For steps that do not wait for a reply: no limit and no resend, so PollMs gives its longest
// interval, 100 ms.
constexpr TStepTiming kNoTiming{};

// Timings read as limit, resend interval, step on timeout, and whether the limit is per address.
// With {1500, 300, ...} each address gets 1500 ms with a resend every 300 ms, so sixteen silent
// addresses take about 24 seconds before the timeout step. Restart times out into Finished and not
// Error, so a missing reply there does not fail the run. EraseBegun must stay on every row from
// EraseMemory to Finished, and the unused rows must stay so that later codes keep their index. No
// row sets Window, which leaves all its settings at Keep.
constexpr std::array<TStepInfo, 32> kSteps{{
    {C::None, "before the first run", E::Nothing, P::None, K::None, W::Nothing, kNoTiming, F::ClearsProgress},
    {C::Broken, "broken off by the operator", E::Window, P::Current, K::Yellow, W::Nothing, kNoTiming,
     F::OperatorsTurn | F::BreakResets | F::ClearsProgress},
    {C::Error, "error", E::Engine, P::Current, K::Red, W::ShowStepThenEnd, kNoTiming, F::BreakResets},
    {C::WizardReset, "wizard reset", E::Window, P::None, K::None, W::Nothing, kNoTiming, F::ClearsProgress},
    {C::WindowShown, "window just shown", E::Window, P::None, K::None, W::Nothing, kNoTiming,
     F::OperatorsTurn | F::PageBack | F::ClearsProgress},
    {C::PageServiceMode, "page: switch the control panel to service mode", E::Window, P::ServiceMode, K::Lime,
     W::Nothing, kNoTiming, F::OperatorsTurn | F::BreakResets | F::PageBack | F::ClearsProgress},
    {C::PageUnplugKrt, "page: unplug the KRT cable", E::Window, P::UnplugKrt, K::Lime, W::Nothing, kNoTiming,
     F::OperatorsTurn | F::BreakResets | F::PageBack},
    {C::PassToPortPage, "passes on to 8", E::Window, P::None, K::None, W::Nothing, kNoTiming,
     F::OperatorsTurn | F::BreakResets | F::PageBack},
    {C::PagePort, "page: choose the serial port", E::Window, P::Port, K::Lime, W::Nothing, kNoTiming,
     F::OperatorsTurn | F::BreakResets | F::PageBack},
    {C::PortAccepted, "port accepted, transfer starting", E::Window, P::None, K::None, W::Nothing, kNoTiming,
     F::OperatorsTurn | F::BreakResets},
    {C::Identification, "identification (display only)", E::Window, P::Ident, K::Aqua, W::Nothing, kNoTiming, F::RunOn},
    {C::AskIdentification,
     "ask the application for its identification",
     E::Engine,
     P::Ident,
     K::Aqua,
     W::ShowStep,
     {1500, 300, C::EnterLoaderWithoutApp, true},
     F::RunOn},
    {C::AwaitAnswer, "wait for the answer to the version question", E::Engine, P::None, K::None, W::AskQuestion,
     kNoTiming, F::RunOn},
    {C::Unused13, "none", E::Nothing, P::None, K::None, W::Nothing, kNoTiming, F::RunOn},
    {C::Unused14, "none", E::Nothing, P::None, K::None, W::Nothing, kNoTiming, F::RunOn},
    {C::ResetIntoLoader,
     "reset the module into its boot loader",
     E::Engine,
     P::None,
     K::None,
     W::Nothing,
     {10000, 500, C::Error, false},
     F::RunOn},
    {C::EnterLoaderWithoutApp,
     "enter the boot loader of a module without application",
     E::Engine,
     P::Ident,
     K::Aqua,
     W::ShowStep,
     {3200, 800, C::Error, true},
     F::RunOn},
    {C::ReadLoaderVersion,
     "read the boot loader's version",
     E::Engine,
     P::Ident,
     K::Aqua,
     W::Nothing,
     {10000, 1000, C::Error, false},
     F::RunOn},
    {C::EraseMemory,
     "erase the program memory",
     E::Engine,
     P::Erase,
     K::Aqua,
     W::ShowStepAndEraseGauge,
     {120000, 60000, C::Error, false},
     F::RunOn | F::EraseBegun},
    {C::EraseDone, "erase acknowledged", E::Engine, P::None, K::None, W::ShowStep, kNoTiming, F::RunOn | F::EraseBegun},
    {C::Unused20, "none", E::Nothing, P::None, K::None, W::Nothing, kNoTiming, F::RunOn | F::EraseBegun},
    {C::Unused21, "none", E::Nothing, P::None, K::None, W::Nothing, kNoTiming, F::RunOn | F::EraseBegun},
    {C::InviteProgramming,
     "invite the boot loader to programming",
     E::Engine,
     P::None,
     K::None,
     W::Nothing,
     {10000, 1000, C::Error, false},
     F::RunOn | F::EraseBegun},
    {C::PrepareWriting, "prepare writing", E::Engine, P::Write, K::Aqua, W::ShowStep, kNoTiming,
     F::RunOn | F::EraseBegun},
    {C::WriteRecord,
     "write the current record",
     E::Engine,
     P::Write,
     K::Aqua,
     W::ShowStepOnce,
     {10000, 1000, C::Error, false},
     F::RunOn | F::EraseBegun},
    {C::RecordDone, "record acknowledged", E::Engine, P::Write, K::Aqua, W::ShowProgressIfChanged, kNoTiming,
     F::RunOn | F::EraseBegun},
    {C::Unused26, "none", E::Nothing, P::Write, K::Aqua, W::Nothing, kNoTiming, F::RunOn | F::EraseBegun},
    {C::Restart,
     "leave the boot loader and start the application",
     E::Engine,
     P::None,
     K::None,
     W::ShowAllWritten,
     {10000, 2000, C::Finished, false},
     F::RunOn | F::EraseBegun},
    {C::Finished, "sequence finished", E::Engine, P::None, K::None, W::ShowFinishedThenEnd, kNoTiming,
     F::OperatorsTurn | F::BreakResets | F::EraseBegun | F::ClearsProgress},
    {C::FinishedOrDeclined, "finished or declined; passes on to 30", E::Window, P::None, K::None, W::Nothing, kNoTiming,
     F::OperatorsTurn | F::BreakResets | F::ClearsProgress},
    {C::PagePlugKrt, "page: plug the KRT cable back in", E::Window, P::PlugKrt, K::Lime, W::Nothing, kNoTiming,
     F::OperatorsTurn | F::BreakResets | F::ClearsProgress},
    {C::PageLeaveService, "page: leave service mode", E::Window, P::LeaveService, K::Lime, W::Nothing, kNoTiming,
     F::OperatorsTurn | F::BreakResets | F::ClearsProgress},
}};

// Catches a swapped, doubled or missing row. If fewer than 32 rows are written, the rest are
// zero-filled and carry code 0, which does not match their index.
constexpr bool RowsInCodeOrder() {
  for (std::size_t i = 0; i < kSteps.size(); ++i)
    if (Value(kSteps[i].Code) != i) return false;
  return true;
}
// Makes a wrong order a compile error; without it StepInfo would silently return another step's
// row.
static_assert(RowsInCodeOrder(), "the step table is indexed by code");

}  // namespace

// A code outside the table gets the last row, PageLeaveService, so the index stays within bounds.
// The reference points into the constant table and stays valid for the whole program.
const TStepInfo& StepInfo(TStepCode code) { return kSteps[Value(code) < kSteps.size() ? Value(code) : 31]; }

// None becomes WizardReset and a code in the middle, such as AwaitAnswer, comes back unchanged.
// Broken and Error lie below the lower bound and would also turn into WizardReset, so a caller has
// to handle those two first. The result is returned by value because std::clamp may refer to one
// of the temporary bounds.
TStepCode ShownCode(TStepCode code) { return std::clamp(code, C::WizardReset, C::PageLeaveService); }
