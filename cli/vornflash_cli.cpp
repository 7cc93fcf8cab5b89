// vornflash-cli: the headless twin of the wizard, on the same engine.
#include <iostream>
#include <string>
#include <vector>

#include "Console.h"
#include "ConsoleView.h"
#include "FileSystem.h"
#include "LogStore.h"
#include "MainThread.h"
#include "MessageHook.h"
#include "RcDane.h"
#include "SimProcess.h"
#include "UFlasher.h"
#include "StepTable.h"
#include "TFlashRun.h"
#include "UTrans.h"
#if VORN_HAVE_PORTLIST
#include "PortList.h"
#endif

namespace {

// Once the erase has begun the module has no program until the run ends:
// a terminal that goes away must not leave it so.
bool EraseBegun(TStepCode step) { return step >= TStepCode::EraseMemory && step <= TStepCode::Finished; }

int Usage(std::ostream& out = std::cerr, int code = kExitUsage) {
  out << "usage:\n"
         "  vornflash-cli --port DEVICE [--package FILE] [--yes | --no] [--log FILE] [--quiet]\n"
         "  vornflash-cli --demo [--package FILE] [--yes | --no] [--log FILE] [--quiet]\n"
         "  vornflash-cli --list-ports\n"
         "  vornflash-cli --help | --version\n"
         "  --time-scale N runs the protocol clock N times faster, for a simulated module only\n"
         "                 (--demo, or a pseudo-terminal that vornsim serves)\n"
         "exit codes: 0 programmed, 1 error, 2 declined, 3 broken off, 4 port cannot be opened,\n"
         "            5 package refused, 64 wrong usage\n";
  return code;
}

struct TOptions {
  std::string port, package, log;
  TAnswer answer = TAnswer::Ask;
  bool quiet = false, demo = false, listPorts = false, help = false, version = false;
  unsigned timeScale = 1;
};

bool Parse(const std::vector<std::string>& args, TOptions& o) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--port") {
      if (!value(o.port)) return false;
    } else if (a == "--package") {
      if (!value(o.package)) return false;
    } else if (a == "--log") {
      if (!value(o.log)) return false;
    } else if (a == "--yes") {
      if (o.answer == TAnswer::No) return false;
      o.answer = TAnswer::Yes;
    } else if (a == "--no") {
      if (o.answer == TAnswer::Yes) return false;
      o.answer = TAnswer::No;
    } else if (a == "--quiet")
      o.quiet = true;
    else if (a == "--time-scale") {
      std::string v;
      if (!value(v) || v.empty() || v.find_first_not_of("0123456789") != std::string::npos || v.size() > 3)
        return false;
      o.timeScale = static_cast<unsigned>(std::stoul(v));
      if (o.timeScale == 0) return false;
    } else if (a == "--demo")
      o.demo = true;
    else if (a == "--list-ports")
      o.listPorts = true;
    else
      return false;
  }
  if (o.help || o.version) return true;
  if (o.listPorts) return o.port.empty() && !o.demo;
  // A faster clock would cut a real module's erase short: only a simulated
  // module, which lives on a pseudo-terminal, may be run faster.
  if (o.timeScale > 1 && !o.demo && o.port.rfind("/dev/pts/", 0) != 0) return false;
  return o.demo != !o.port.empty();
}

int ListPorts() {
#if VORN_HAVE_PORTLIST
  for (const TPortInfo& port : GetSerialPortInfos()) std::cout << PortLine(port) << "\n";
  return 0;
#else
  std::cerr << "vornflash-cli: this build cannot list ports\n";
  return kExitError;
#endif
}

bool SaveLog(const std::string& path) {
  if (path.empty()) return true;
  std::string error;
  if (LogStore().SaveAndClear(path, error)) return true;
  std::cerr << "vornflash-cli: " << error << "\n";
  return false;
}

std::size_t PackageDataBytes() {
  std::size_t bytes = 0;
  for (const TLDane& record : LDaneList) bytes += RecordDataLength(record);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  PrepareConsole();
  TOptions options;
  if (!Parse(ProgramArguments(argc, argv), options)) return Usage();
  if (options.help) return Usage(std::cout, 0);
  if (options.version) {
    std::cout << "vornflash-cli " << VORN_VERSION << " (built-in package " << BuiltinPackageVersion() << ")\n";
    return 0;
  }
  if (options.listPorts) return ListPorts();

  MainThread().Adopt();
  RegisterBuiltinPackage();
  SetMessageHandler([](const std::string& text) { std::cerr << text << "\n"; });

  if (!options.package.empty() && !IsRegularFile(options.package)) {
    std::cerr << "vornflash-cli: no package file " << options.package << "\n";
    return kExitBadPackage;
  }
  std::string refusal;
  if (!LoadPackage(options.package, refusal)) {
    std::cerr << "vornflash-cli: the package is refused: " << refusal << "\n";
    return kExitBadPackage;
  }
  const TFirmInfo info = FirmWare.getInfo();

  TSimProcess sim;
  if (options.demo) {
    std::string error;
    options.port = sim.Start({}, error);
    if (options.port.empty()) {
      std::cerr << "vornflash-cli: cannot start the simulated module: " << error << "\n";
      return kExitError;
    }
    if (!options.quiet) std::cout << "Simulated module on " << options.port << "\n";
  }
  if (!options.quiet)
    std::cout << "Program modułu ethernetowego VORN  v." << info.Version.str() << " (" << LDaneList.size()
              << " records)\n";

  TConsoleView view(options.answer, options.quiet, PackageDataBytes());
  int code = kExitError;
  {
    TFlashRun run(&view);
    if (options.timeScale > 1) {
      const unsigned scale = options.timeScale;
      run.dataMod().setTickSource([scale] { return GetTicks() * scale; });
    }
    WatchBreakRequests();

    if (!run.start(options.port)) {
      const TComm64& comm = run.dataMod().Comm;
      std::cerr << "vornflash-cli: cannot open " << options.port << ": " << comm.LastOpenError() << "\n";
      if (const std::string hint = OpenFailureHint(comm.LastOpenErrorCode()); !hint.empty()) std::cerr << hint << "\n";
      SaveLog(options.log);
      return kExitNoPort;
    }
    bool broken = false;
    while (run.workerRunning()) {
      // Hand-overs and the worker's end wake this at once; the interval only
      // bounds how late Ctrl-C or a hang-up is seen.
      MainThread().ServeFor(std::chrono::milliseconds(200));
      const bool hangUpBreaks = HangUpRequested() && !EraseBegun(run.dataMod().getStep());
      if ((InterruptRequested() || hangUpBreaks) && !broken && run.dataMod().running()) {
        broken = true;
        run.breakOff();
      }
    }
    run.dataMod().waitForWorker();
    view.finishLine();
    // A signal while the question was open reads as its No.
    const bool declined = view.declined() && !(InterruptRequested() || HangUpRequested());
    const TRunEnd end = run.end(declined);
    if (end == TRunEnd::Broken || (view.declined() && !declined)) {
      view.showStep(TStepCode::Broken);
      code = kExitBroken;
    } else {
      code = ExitCodeOf(end);
      if (end == TRunEnd::Programmed && !options.quiet) std::cout << PanelCaption(TPanel::LeaveService) << "\n";
    }
  }
  if (!SaveLog(options.log) && code == kExitProgrammed) code = kExitError;
  return code;
}
