#include "WindowSteps.h"

#include <utility>

namespace {

using C = TStepCode;
using S = TSet;
using G = TGauge;

// A row: the code; Break, the port list, the erase gauge, the write gauge,
// and whether the erase panel says it is done.
constexpr std::pair<TStepCode, TWindowStep> kRows[] = {
    {C::PageServiceMode, {S::Off, S::Keep, G::Hidden, G::Hidden, false}},
    {C::PageUnplugKrt, {S::On, S::Keep, G::Keep, G::Keep, false}},
    {C::PagePort, {S::Keep, S::On, G::Keep, G::Keep, false}},
    {C::PortAccepted, {S::Keep, S::Off, G::Keep, G::Keep, false}},
    {C::EraseMemory, {S::Keep, S::Keep, G::Running, G::Keep, false}},
    {C::EraseDone, {S::Keep, S::Keep, G::Full, G::Keep, true}},
    {C::PrepareWriting, {S::Keep, S::Keep, G::Hidden, G::Running, true}},
};

constexpr bool OneRowEach() {
  for (std::size_t i = 0; i < std::size(kRows); ++i)
    for (std::size_t j = i + 1; j < std::size(kRows); ++j)
      if (kRows[i].first == kRows[j].first) return false;
  return true;
}
static_assert(OneRowEach(), "a code has one row of the window's steps at most");

}  // namespace

const TWindowStep& WindowStep(TStepCode code) {
  static constexpr TWindowStep kNone{};
  for (const auto& [rowCode, step] : kRows)
    if (rowCode == code) return step;
  return kNone;
}
