#include "BenchEvents.h"

#include <cstdio>
#include <iostream>

namespace {

bool gTold = false;  // the main thread's alone: the views are called there

}  // namespace

void TellEvents() { gTold = true; }

void Event(const nlohmann::json& event) {
  if (!gTold) return;
  // Invalid UTF-8 in a text is replaced, not thrown on, as in the report.
  std::cout << kEventMark << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
}

void TEventView::showStep(TStepCode code) {
  Event({{"event", "step"}, {"code", Value(code)}});
  FShown.showStep(code);
}

void TEventView::showProgress(int percent) {
  Event({{"event", "percent"}, {"percent", percent}});
  FShown.showProgress(percent);
}

void TEventView::setEraseGauge(std::uint32_t elapsedMs) {
  Event({{"event", "erasing"}, {"ms", elapsedMs}, {"limit_ms", StepInfo(TStepCode::EraseMemory).Timing.LimitMs}});
  FShown.setEraseGauge(elapsedMs);
}

bool TEventView::askConfirmation(const TJudgement& judgement) {
  const bool yes = FShown.askConfirmation(judgement);
  Event({{"event", "answer"}, {"yes", yes}, {"newer", judgement.Newer}});
  return yes;
}

std::string HandledText(const THandledModule& handled) {
  const TModuleSeen& seen = handled.Seen;
  const TModuleIdent& m = seen.Ident;
  char text[64];
  if (handled.RunsPackage)
    std::snprintf(text, sizeof text, "%u:programmed", unsigned{seen.Address});
  else if (m.HasDate)
    std::snprintf(text, sizeof text, "%u:%u.%u.%u:%04u-%02u-%02u", unsigned{seen.Address}, unsigned{m.Ver[0]},
                  unsigned{m.Ver[1]}, unsigned{m.Ver[2]}, unsigned{m.Year}, unsigned{m.Month}, unsigned{m.Day});
  else
    std::snprintf(text, sizeof text, "%u:%u.%u.%u", unsigned{seen.Address}, unsigned{m.Ver[0]}, unsigned{m.Ver[1]},
                  unsigned{m.Ver[2]});
  return text;
}

std::optional<THandledModule> HandledFromText(const std::string& text) {
  THandledModule handled;
  TModuleSeen& seen = handled.Seen;
  seen.Kind = TModuleSeen::TKind::Module;
  unsigned address = 0, v0 = 0, v1 = 0, v2 = 0, year = 0, month = 0, day = 0;
  int programmedEnd = -1, undatedEnd = -1, datedEnd = -1;
  const auto size = static_cast<int>(text.size());
  std::sscanf(text.c_str(), "%u:programmed%n", &address, &programmedEnd);
  if (programmedEnd == size) {
    if (address > 15) return std::nullopt;
    seen.Address = static_cast<std::uint8_t>(address);
    handled.RunsPackage = true;
    return handled;
  }
  std::sscanf(text.c_str(), "%u:%u.%u.%u%n:%u-%u-%u%n", &address, &v0, &v1, &v2, &undatedEnd, &year, &month, &day,
              &datedEnd);
  const bool dated = datedEnd == size, undated = undatedEnd == size;
  if ((!dated && !undated) || address > 15 || v0 > 255 || v1 > 255 || v2 > 255 || year > 9999 || month > 99 || day > 99)
    return std::nullopt;
  seen.Address = static_cast<std::uint8_t>(address);
  seen.Ident.Ver[0] = static_cast<std::uint8_t>(v0);
  seen.Ident.Ver[1] = static_cast<std::uint8_t>(v1);
  seen.Ident.Ver[2] = static_cast<std::uint8_t>(v2);
  seen.Ident.HasDate = dated;
  seen.Ident.Year = static_cast<std::uint16_t>(year);
  seen.Ident.Month = static_cast<std::uint8_t>(month);
  seen.Ident.Day = static_cast<std::uint8_t>(day);
  return handled;
}

bool IsHandledModule(const THandledModule& handled, const TModuleSeen& seen, const std::string& packageVersion) {
  if (!handled.RunsPackage) return SameModule(handled.Seen, seen);
  return seen.Kind == TModuleSeen::TKind::Module && seen.Address == handled.Seen.Address &&
         RunsPackageVersion(seen.Ident, packageVersion);
}
