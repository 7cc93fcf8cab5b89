// vornflash-cli: the headless twin of the wizard, on the same engine.
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "StandardStreams.h"
#include "Console.h"
#include "Bench.h"
#include "BenchEvents.h"
#include "CliOptions.h"
#include "ConsoleRelay.h"
#include "ConsoleView.h"
#include "FileSystem.h"
#include "LogStore.h"
#include "ParentChannel.h"
#include "PortFanOut.h"
#include "RunEnd.h"
#include "RunReport.h"
#include "RcDane.h"
#include "SimDevice.h"
#include "FailureWords.h"
#include "PackageWords.h"
#include "RecordWords.h"
#include "SignatureWords.h"
#include "Language.h"
#include "Words.h"
#include "TFlashRun.h"
#include "CheckSignature.h"
#if VORN_HAVE_PORTLIST
#include "PortList.h"
#endif

namespace {

// Prints one line per serial port to standard output and returns 0 even when there are none. A
// build without the port list writes the reason to standard error and returns kExitError, so a
// script can tell "no ports" from "cannot look".
int ListPorts() {
#if VORN_HAVE_PORTLIST
  for (const TPortInfo& port : GetSerialPortInfos()) std::cout << PortLine(port) << "\n";
  return 0;
#else
  std::cerr << "vornflash-cli: " << Tr("Cli", "ta wersja programu nie umie wyliczyć portów") << "\n";
  return kExitError;
#endif
}

// Double-clicked in Explorer, the program has a console of its own that
// closes as soon as it ends: it says what it is and how to start it, and
// keeps the console open until a key is pressed.
int TellWhatThisIs() {
  InstallLanguage(ChooseLanguage(""));
  TitleConsole("vornflash-cli");
  std::cout << Tr("Cli",
                  "vornflash-cli zapisuje nowy program do modułu ethernetowego VORN centrali alarmowej, jak okno "
                  "vornflash.exe, ale z wiersza poleceń.\n\n"
                  "Uruchamia się go w oknie wiersza poleceń: w folderze programu w Eksploratorze wpisz cmd w pasku "
                  "adresu i naciśnij Enter, a potem wpisz na przykład:\n"
                  "  vornflash-cli --port COM1       zapisuje moduł na porcie COM1\n"
                  "  vornflash-cli --list-ports      wypisuje porty szeregowe\n"
                  "  vornflash-cli --help            wszystkie opcje\n"
                  "(w PowerShell: .\\vornflash-cli --port COM1).\n\n"
                  "Do zapisu modułu bez wiersza poleceń służy okno: vornflash.exe.")
            << "\n\n"
            << Tr("Cli", "Naciśnij dowolny klawisz, aby zamknąć to okno.") << std::flush;
  WaitForKey();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  EnsureStandardStreams();
  PrepareConsole();
  if (ProgramArguments(argc, argv).size() == 1 && AloneInOwnConsole()) return TellWhatThisIs();
  // A usage error is told in the system's language; --lang chooses for the rest.
  InstallLanguage(ChooseLanguage(""));
  TOptions options;
  if (const std::string problem = Parse(ProgramArguments(argc, argv), options); !problem.empty())
    return UsageError(problem);
  // The operator's texts follow --lang, else the system's language.
  InstallLanguage(ChooseLanguage(options.lang));
  if (options.help) return Usage(std::cout, 0);
  if (options.version) {
    std::cout << Fill(Tr("Cli", "%1 %2 (pakiet wbudowany %3)"), "vornflash-cli", VORN_VERSION, BuiltinPackageVersion())
              << "\n";
    return 0;
  }
  if (options.listPorts) return ListPorts();
  if (options.parentChannel) ListenToParent();
  if (!options.parentConsole.empty())
    ShowAsTerminal(options.parentConsole.find('o') != std::string::npos,
                   options.parentConsole.find('i') != std::string::npos);
  if (options.events) TellEvents();
  if (options.ports.size() > 1) return RunPortFanOut(ProgramArguments(argc, argv), options);
  if (RunNeedsOwnProcess(options)) return RunInOwnProcess(ProgramArguments(argc, argv), options);

  TFlashRun::StartProgram();
  HandRecordWords();

  TTrust trust;
  trust.KeyFiles = options.trustedKeys;
  trust.SignatureFile = options.signature;
  trust.AllowUnsigned = options.allowUnsigned;
  // Where the run's records go is settled before anything else happens.
  const std::vector<std::string> reads = FilesTheCheckReads(options.package, trust);
  for (const auto& [what, path] :
       {std::pair{Tr("Cli", "dziennik"), &options.log}, {Tr("Cli", "raport"), &options.report}}) {
    if (path->empty()) continue;
    if (const std::string problem = OutputFileProblem(what, *path, options.package, reads); !problem.empty())
      return UsageError(problem);
  }
  if (!options.log.empty() && !options.report.empty() && IdentityOf(options.log) == IdentityOf(options.report))
    return UsageError(Tr("Cli", "dziennik i raport nie mogą być jednym plikiem"));

  TRunReport report(options.demo ? std::string("demo") : options.port);
  // A package named is read once, from the file opened: one that went
  // missing is refused, never replaced by the built-in one.
  const TPackageLoad load = LoadPackage(options.package, trust);
  if (!load.Package) {
    // The program's own words first, as the window shows them.
    if (const std::string said = PackageRefusal(load.Refusal.Kind); !said.empty()) std::cerr << said << "\n";
    std::cerr << "vornflash-cli: " << PackageRefusedText(load.Refusal) << "\n";
    report.package(nullptr, options.package);
    if (load.Refusal.Kind == TRefusedAs::Signature) report.signature(load.Refusal.Signature);
    report.refused("error", kExitBadPackage, PackageRefusedRecord(load.Refusal));
    SaveReport(options.report, report);
    return kExitBadPackage;
  }
  const TPackage& package = *load.Package;
  report.package(&package, options.package);
  report.signature(package.Signature);
  // What the signature check found goes on every line that tells of the run.
  const std::string signatureLine = SignatureLine(package.Signature);
  const bool overridden = package.Signature.State == TSignatureState::Overridden;
  if (overridden && options.quiet) std::cerr << "vornflash-cli: " << signatureLine << "\n";
  if (!options.expectSha256.empty() && options.expectSha256 != package.Sha256) {
    std::cerr << "vornflash-cli: " << OtherShaText(package.Sha256, options.expectSha256) << "\n";
    report.refused("error", kExitBadPackage, OtherShaRecord(package.Sha256, options.expectSha256));
    SaveReport(options.report, report);
    return kExitBadPackage;
  }
  // The log's first lines say which package the run writes.
  AddLog(PackageLogLine(package));

  TSimulatedModule demo(DemoModule(options.demoFast));
  if (options.demo) {
    demo.serveAs(kDemoPort);
    options.port = kDemoPort;
    if (!options.quiet) std::cout << Fill(Tr("Cli", "Moduł symulowany na %1"), options.port) << "\n";
  }
  if (!options.quiet && !options.identify)
    std::cout << ProgramTitle(package.Version) << " "
              << Fill(Tr("Cli", "(rekordów: %1, SHA-256 %2)"), std::to_string(package.Records), package.Sha256)
              << (signatureLine.empty() ? std::string() : ", " + signatureLine) << "\n";

  if (options.repeat) return RunBench(options, package);

  // Finding the module only: the question is never reached, so no answer
  // is needed, and nothing but the result is shown.
  TConsoleView view(options.identify ? TAnswer::No : options.answer, options.quiet || options.identify,
                    package.DataBytes);
  int code = kExitError;
  {
    TFlashRun run(&view);
    run.setIdentifyOnly(options.identify);
    view.judgeBy([&run] { return run.packageNewer(); });
    run.setTimeScale(options.timeScale);
    WatchBreakRequests();

    const auto started = std::chrono::steady_clock::now();
    const TRunOutcome outcome = RunOnConsole(run, options.port, view, [&] {
      if (!options.quiet) TellSlowAdapter(run);
    });
    if (outcome.notOpened) {
      const std::string account = TellOpenFailure(options.port, *outcome.notOpened);
      SaveLog(options.log);
      report.refused("error", kExitNoPort, account);
      SaveReport(options.report, report);
      return kExitNoPort;
    }
    if (options.identify) {
      const bool found = outcome.found != TModuleFound::Nothing;
      const bool broken = outcome.end == TRunEnd::Broken;
      code = found ? kExitProgrammed : broken ? kExitBroken : kExitError;
      if (found || !outcome.others.empty()) std::cout << IdentifyText(outcome);
      if (!found && !broken) TellEnd(outcome);
      report.outcome(outcome, found ? std::string("identified") : ResultText(broken ? TRunEnd::Broken : TRunEnd::Error),
                     code);
    } else {
      if (outcome.end == TRunEnd::Broken) {
        if (outcome.left == TLeftOnModule::WholeProgram) {
          std::cout << LeftOnModuleText(outcome.left) << "\n";
        } else {
          view.showStep(TStepCode::Broken);
          // A module left without a program is the one thing the technician
          // must act on: said even with --quiet.
          if (outcome.left == TLeftOnModule::NoProgram)
            std::cerr << "vornflash-cli: " << LeftOnModuleText(outcome.left) << "\n";
        }
      }
      if (!options.quiet) {
        // How it ended, then what is left for the technician's hands.
        std::cout << RunResultText(outcome.end, outcome.recordsWritten,
                                   std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count())
                  << (overridden ? ", " + signatureLine : std::string()) << "\n";
        if (outcome.end == TRunEnd::Programmed || outcome.end == TRunEnd::Declined)
          std::cout << PanelCaption(TPanel::PlugKrt) << "\n" << PanelCaption(TPanel::LeaveService) << "\n";
      }
      code = ExitCodeOf(outcome.end);
      TellEnd(outcome);
      report.outcome(outcome, ResultText(outcome.end), code);
      AddLog(ResultLogLine(outcome.end, outcome.reason));
    }
  }
  SaveLog(options.log);
  SaveReport(options.report, report);
  return code;
}
