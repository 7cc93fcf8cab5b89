#include "Bench.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>

#include "BenchEvents.h"
#include "Console.h"
#include "ConsoleView.h"
#include "FailureWords.h"
#include "LocalTime.h"
#include "LogStore.h"
#include "ModuleWatch.h"
#include "ParentChannel.h"
#include "RunEnd.h"
#include "RunReport.h"
#include "TFlashRun.h"
#include "PackageWords.h"
#include "SignatureWords.h"
#include "Words.h"

namespace {

using TKind = TModuleSeen::TKind;

// What the module ran before its run, as the bench's line says it.
std::string VersionBefore(const TRunOutcome& run) {
  switch (run.found) {
    case TModuleFound::Application: return ModuleVersionText(run.ident);
    case TModuleFound::BootLoaderOnly: return Tr("Cli", "tylko boot loader");
    case TModuleFound::Nothing: break;
  }
  return Tr("Cli", "brak");
}

// A run's end as the bench's line says it.
std::string EndWord(TRunEnd end) {
  switch (end) {
    case TRunEnd::Programmed: return Tr("Cli", "zaprogramowano");
    case TRunEnd::Declined: return Tr("Cli", "odmówiono");
    case TRunEnd::Broken: return Tr("Cli", "przerwano");
    case TRunEnd::Error: break;
  }
  return Tr("Cli", "błąd");
}

void SayWaiting(const TOptions& o, bool first) {
  Event({{"event", "waiting"}});
  if (o.quiet) return;
  std::cout << Fill(first ? Tr("Cli", "Stanowisko na %1: czekam na moduł (Ctrl-C kończy)")
                          : Tr("Cli", "Stanowisko na %1: czekam na następny moduł"),
                    o.port)
            << std::endl;
}

void SayAdapterAway(const TOptions& o) {
  if (o.quiet) return;
  std::cout << Fill(Tr("Cli", "Stanowisko na %1: adapter odłączony, czekam na jego podłączenie (Ctrl-C kończy)"),
                    o.port)
            << std::endl;
}

// A port that the bench had and that has gone away is an adapter pulled
// out (to swap it, or with the module on it): the bench waits for an
// adapter of that name to be plugged in. A node that is back but still
// refuses the user is given one more look at the identification's pace:
// the system sets its permissions a moment after it appears.
class TAdapterAway {
 public:
  // True when the bench is to wait for the adapter; false when the port
  // is lost for good (refused, or never had).
  bool waitOn(const TModuleSeen& seen, bool hadPort, const TOptions& o) {
    const TOpenFailureKind kind = seen.Problem.kind;
    // A bench window keeps each tile bound to its adapter, under whatever
    // name the adapter comes back: it starts the tile's bench anew there.
    if (!hadPort || o.events) return false;
    if (kind == TOpenFailureKind::NotFound) {
      if (!FAway) SayAdapterAway(o);
      FAway = true;
      FRefused = false;
      return true;
    }
    if (kind == TOpenFailureKind::Permission && FAway && !FRefused) {
      FRefused = true;
      return true;
    }
    return false;
  }
  // The port opens again: the adapter is back.
  bool back() {
    const bool was = FAway;
    FAway = FRefused = false;
    return was;
  }

 private:
  bool FAway = false, FRefused = false;
};

struct TBenchCounts {
  unsigned Programmed = 0, Failed = 0, Declined = 0;
};

// Programs the module that answered, as a run of its own: its progress, its
// report line, its part of the log, and its line on the bench.
// `noProgram` tells a module whose run failed once its erase had begun: it
// has no program left to answer with.
TRunEnd ProgramModule(const TOptions& o, const TPackage& package, unsigned number, bool& noProgram) {
  noProgram = false;
  TRunReport report(o.port);
  if (o.tile != 0) report.tile(o.tile, o.adapter);
  report.package(&package, o.package);
  report.signature(package.Signature);
  AddLog("bench: module " + std::to_string(number) + " on " + o.port);
  const std::string startedAt = Iso8601Local(std::chrono::system_clock::now()).substr(11, 8);
  const auto t0 = std::chrono::steady_clock::now();
  TConsoleView view(o.answer, o.quiet, package.DataBytes);
  TRunEnd end = TRunEnd::Error;
  std::string before = VersionBefore({});
  // For a window that follows the bench: what went wrong, and what the
  // module runs now (nothing once its erase began and its writing did not end).
  std::string failureText, failureHint, reason, after;
  {
    TEventView events(view);
    TFlashRun run(&events);
    view.judgeBy([&run] { return run.packageNewer(); });
    run.setTimeScale(o.timeScale);
    const TRunOutcome outcome = RunOnConsole(run, o.port, view, [&] {
      if (!o.quiet) TellSlowAdapter(run);
    });
    if (const auto& failure = outcome.notOpened) {
      reason = TellOpenFailure(o.port, *failure);
      report.refused("error", kExitNoPort, reason);
      failureText = PortOpenFailureText(o.port, failure->reason);
      failureHint = OpenFailureHint(failure->kind);
    } else {
      end = outcome.end;
      TellEnd(outcome);
      before = VersionBefore(outcome);
      report.outcome(outcome, ResultText(end), ExitCodeOf(end));
      reason = outcome.reason;
      after = before;
      if (end == TRunEnd::Error) {
        failureText = FailureText(outcome.failure);
        failureHint = FailureHint(outcome.failure);
        if (StepIs(outcome.failedStep, TStepFlag::EraseBegun)) {
          after.clear();
          noProgram = true;
        }
      } else if (end == TRunEnd::Programmed) {
        failureText = ProgrammedButText(outcome.failure);
        after = package.Version;
      } else if (end == TRunEnd::Broken) {
        failureText = LeftOnModuleText(outcome.left);
        if (outcome.left == TLeftOnModule::NoProgram) after.clear();
        if (outcome.left == TLeftOnModule::WholeProgram) after = package.Version;
      }
    }
  }
  // The log keeps what happened to each module, one after another; what
  // the waits sent is dropped (ModuleWatch).
  SaveLog(o.log, TLogStore::TSave::Append);
  SaveReport(o.report, report);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", took);
  Event({{"event", "done"},
         {"module", number},
         {"result", ResultText(end)},
         {"before", before},
         {"after", after},
         {"seconds", took},
         {"text", failureText},
         {"hint", failureHint},
         {"reason", reason}});
  // A package written without its signature passing says so on each module's line.
  const bool overridden = package.Signature.State == TSignatureState::Overridden;
  PrintResult(Fill(Tr("Cli", "moduł %1  %2  był %3  %4  %5 s"), std::to_string(number), startedAt, before, EndWord(end),
                   seconds) +
              (overridden ? "  " + SignatureLine(package.Signature) : std::string()));
  return end;
}

// What the module just handled answers once its run is over: the new
// program's version after it was written, else what it answered before.
bool StillTheHandledModule(const TModuleSeen& now, const TModuleSeen& before, TRunEnd end, const TPackage& package) {
  if (now.Kind != TKind::Module || now.Address != before.Address) return false;
  return end == TRunEnd::Programmed ? RunsPackageVersion(now.Ident, package.Version) : SameModule(now, before);
}

}  // namespace

int RunBench(const TOptions& o, const TPackage& package) {
  WatchBreakRequests();
  // The package's line starts the log; a window's bench, run anew for an
  // adapter that came back, keeps what its runs before wrote.
  SaveLog(o.log, o.events ? TLogStore::TSave::Append : TLogStore::TSave::Replace);
  TBenchCounts counts;
  int code = kExitProgrammed;
  unsigned number = 0;
  // The module handled last as it answers now: while it answers so, it is
  // still plugged in and is not written again. A window whose bench for
  // this adapter ran before hands it on (--handled).
  std::optional<THandledModule> last = o.handled.empty() ? std::nullopt : HandledFromText(o.handled);
  const auto tellHandled = [&last] {
    Event({{"event", "handled"}, {"module", last ? nlohmann::json(HandledText(*last)) : nlohmann::json(nullptr)}});
  };
  const auto portLost = [&](const TModuleSeen& seen) {
    const std::string account = TellOpenFailure(o.port, seen.Problem);
    Event({{"event", "port lost"},
           {"text", PortOpenFailureText(o.port, seen.Problem.reason)},
           {"hint", OpenFailureHint(seen.Problem.kind)},
           {"reason", account}});
    if (number == 0) {
      TRunReport report(o.port);
      if (o.tile != 0) report.tile(o.tile, o.adapter);
      report.package(&package, o.package);
      report.signature(package.Signature);
      report.refused("error", kExitNoPort, account);
      SaveReport(o.report, report);
    }
    code = kExitNoPort;
  };
  TAdapterAway away;
  bool hadPort = false;
  SayWaiting(o, true);
  while (o.count == 0 || counts.Programmed < o.count) {
    const TModuleSeen seen = LookForModule(o.port, o.timeScale);
    if (seen.Kind == TKind::Broken || BreakRequested()) break;
    if (seen.Kind == TKind::NoPort) {
      if (away.waitOn(seen, hadPort, o)) {
        last.reset();
        if (!PauseLikeTheIdentification(o.timeScale)) break;
        continue;
      }
      portLost(seen);
      break;
    }
    hadPort = true;
    if (away.back()) SayWaiting(o, false);
    if (seen.Kind == TKind::Nothing) {
      if (last) {
        last.reset();
        tellHandled();
        SayWaiting(o, false);
      }
      continue;
    }
    if (last && IsHandledModule(*last, seen, package.Version)) {
      if (last->RunsPackage) {
        last = THandledModule{seen, false};  // as it answers from now on
        tellHandled();
      }
      if (!PauseLikeTheIdentification(o.timeScale)) break;
      continue;
    }
    Event({{"event", "module"},
           {"module", number + 1},
           {"address", seen.Address},
           {"version", ModuleVersionText(seen.Ident)}});
    bool noProgram = false;
    const TRunEnd end = ProgramModule(o, package, ++number, noProgram);
    // Until it answers again, for a window that may start the bench anew:
    // a module broken off is not left alone by the next one, and neither is
    // one that failed after its erase: it can no longer answer as it did,
    // so a module that does (the next of a batch, of the same version) is
    // another one, to be written.
    last = end == TRunEnd::Broken || noProgram ? std::nullopt
                                               : std::optional(THandledModule{seen, end == TRunEnd::Programmed});
    tellHandled();
    if (end == TRunEnd::Broken) {
      code = kExitBroken;
      ++counts.Failed;
      break;
    }
    (end == TRunEnd::Programmed ? counts.Programmed : end == TRunEnd::Declined ? counts.Declined : counts.Failed)++;
    if (end == TRunEnd::Error) code = kExitError;
    if (o.count != 0 && counts.Programmed >= o.count) break;
    if (BreakRequested()) break;
    // A new program may take a while to start: until it answers at the
    // module's address, or the time a start may take has passed, the
    // module counts as still plugged in, whatever the rounds would see.
    const TModuleSeen now = AwaitProgramAt(o.port, seen.Address, o.timeScale);
    if (now.Kind == TKind::Broken || BreakRequested()) break;
    if (now.Kind == TKind::NoPort) {
      // Pulled out with the module just handled: the next look waits for
      // the adapter.
      if (away.waitOn(now, hadPort, o)) {
        last.reset();
        continue;
      }
      portLost(now);
      break;
    }
    // Another module swapped in meanwhile is the next one to write.
    last = !noProgram && StillTheHandledModule(now, seen, end, package) ? std::optional(THandledModule{now, false})
                                                                        : std::nullopt;
    tellHandled();
    if (!last && now.Kind == TKind::Nothing) SayWaiting(o, false);
  }
  PrintResult(Fill(Tr("Cli", "Stanowisko na %1: zaprogramowane: %2, nieudane: %3, odmówione: %4"), o.port,
                   std::to_string(counts.Programmed), std::to_string(counts.Failed), std::to_string(counts.Declined)));
  return code;
}
