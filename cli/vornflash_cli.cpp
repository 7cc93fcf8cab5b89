// vornflash-cli: the headless twin of the wizard, on the same engine.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "StandardStreams.h"
#include "Console.h"
#include "ConsoleView.h"
#include "FileSystem.h"
#include "LogStore.h"
#include "MainThread.h"
#include "MessageHook.h"
#include "PortNames.h"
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

// Reads the arguments; answers what is wrong with them, or nothing.
std::string Parse(const std::vector<std::string>& args, TOptions& o) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string problem;
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        problem = a + " needs a value";
        return;
      }
      into = args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--port") {
      // TODO(bench): several ports at once.
      if (!o.port.empty()) return "--port given more than once";
      value(o.port);
      if (problem.empty() && o.port.empty()) problem = "--port needs a device";
    } else if (a == "--package") {
      value(o.package);
    } else if (a == "--log") {
      value(o.log);
      if (problem.empty() && o.log.empty()) problem = "--log needs a file name";
    } else if (a == "--yes" || a == "--no") {
      const TAnswer answer = a == "--yes" ? TAnswer::Yes : TAnswer::No;
      if (o.answer != TAnswer::Ask && o.answer != answer) return "--yes and --no cannot be given together";
      o.answer = answer;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--time-scale") {
      std::string v;
      value(v);
      if (problem.empty() &&
          (v.empty() || v.find_first_not_of("0123456789") != std::string::npos || v.size() > 3 || std::stoul(v) == 0))
        problem = "--time-scale takes a whole number from 1 to 999, not \"" + v + "\"";
      if (problem.empty()) o.timeScale = static_cast<unsigned>(std::stoul(v));
    } else if (a == "--demo") {
      o.demo = true;
    } else if (a == "--list-ports") {
      o.listPorts = true;
    } else {
      problem = "unknown option " + a;
    }
    if (!problem.empty()) return problem;
  }
  if (o.help || o.version) return {};
  if (o.listPorts) return o.port.empty() && !o.demo ? std::string() : "--list-ports takes no port and no --demo";
  if (o.demo && !o.port.empty()) return "--demo and --port cannot be given together";
  if (!o.demo && o.port.empty()) return "no port: give --port DEVICE (or --demo)";
  // A faster clock would cut a real module's erase short: only a simulated
  // module, which lives on a pseudo-terminal, may be run faster.
  if (o.timeScale > 1 && !o.demo && !IsPseudoTerminal(o.port))
    return "--time-scale is for a simulated module only, and " + o.port + " is no pseudo-terminal";
  return {};
}

int UsageError(const std::string& problem) {
  std::cerr << "vornflash-cli: " << problem << "\nTry 'vornflash-cli --help' for more.\n";
  return kExitUsage;
}

// Where the log is to go must take it before anything is sent: a run that
// programs the module and then loses its log (or writes it over the package
// it just wrote) helps nobody. Answers what is wrong, or nothing; the file
// exists (empty if new) afterwards.
std::string LogTargetProblem(const std::string& log, const std::string& package) {
  namespace fs = std::filesystem;
  const fs::path path = PathFromUtf8(log);
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status))
      return "the log " + log + " names " + (fs::is_directory(status) ? "a folder" : "something") + ", not a file";
    if (!package.empty() && fs::equivalent(path, PathFromUtf8(package), ec))
      return "the log " + log + " is the package file " + package;
  }
  std::FILE* file = OpenFile(log, "ab");
  if (file == nullptr) return "the log " + log + " cannot be written: " + std::strerror(errno);
  std::fclose(file);
  return {};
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

// A log that cannot be written at the end does not change how the run
// ended; the operator learns where it could not go.
void SaveLog(const std::string& path) {
  if (path.empty()) return;
  std::string error;
  if (!LogStore().SaveAndClear(path, error)) std::cerr << "vornflash-cli: the log is lost: " << error << "\n";
}

std::size_t PackageDataBytes() {
  std::size_t bytes = 0;
  for (const TLDane& record : LDaneList) bytes += RecordDataLength(record);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  EnsureStandardStreams();
  PrepareConsole();
  TOptions options;
  if (const std::string problem = Parse(ProgramArguments(argc, argv), options); !problem.empty())
    return UsageError(problem);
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
  if (!options.log.empty()) {
    if (const std::string problem = LogTargetProblem(options.log, options.package); !problem.empty())
      return UsageError(problem);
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
    const TDataMod& mod = run.dataMod();
    if (end == TRunEnd::Broken || (view.declined() && !declined)) {
      code = kExitBroken;
      if (mod.getStep() == TStepCode::Restart) {
        // Every record was acknowledged: only the restart's answer was missing.
        std::cout << "Broken off after the whole program was written: the module's restart was not confirmed.\n";
      } else {
        view.showStep(TStepCode::Broken);
      }
    } else {
      code = ExitCodeOf(end);
      if (end == TRunEnd::Programmed && !options.quiet) std::cout << PanelCaption(TPanel::LeaveService) << "\n";
    }
    if (!mod.failureReason().empty()) {
      if (end == TRunEnd::Error)
        std::cerr << "vornflash-cli: " << mod.failureReason() << "\n";
      else if (end == TRunEnd::Programmed)
        std::cerr << "vornflash-cli: every record was written, but the module's restart was not confirmed: "
                  << mod.failureReason() << "\n";
    }
  }
  SaveLog(options.log);
  return code;
}
