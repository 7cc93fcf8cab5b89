#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ModuleIdent.h"
#include "PackageFacts.h"
#include "SerialDevice.h"
#include "StepTable.h"
#include "TFailure.h"
#include "TOpenFailure.h"
#include "TWizardView.h"
#include "WritingPace.h"

// The engine as the front ends see it: they include this header and words/,
// nothing else of the engine or the package.

class TDataMod;

// How a run ended, as both front ends report it.
enum class TRunEnd { Programmed, Error, Declined, Broken };
inline constexpr TRunEnd kLastRunEnd = TRunEnd::Broken;

// The exit code of the command line for a run's end, and for what stops a
// run before it begins.
inline constexpr int kExitProgrammed = 0, kExitError = 1, kExitDeclined = 2, kExitBroken = 3, kExitNoPort = 4,
                     kExitBadPackage = 5, kExitUsage = 64;
int ExitCodeOf(TRunEnd end);

// The package a program writes, as its front end tells of it.
struct TPackage {
  std::string FileName;  // empty: the built-in package
  std::string Version, Stamp, DevType;
  std::size_t Records = 0, DataBytes = 0, Bytes = 0;
  std::string Sha256;         // of the whole package, as read
  TSignatureCheck Signature;  // what its signature check found
};

// A package load: the package, or why it was refused.
struct TPackageLoad {
  std::optional<TPackage> Package;
  TPackageRefusal Refusal;
};

// Loads the package the programs write: the file named (refused when it is
// not there), or the built-in one when the name is empty. A file is checked
// against its signature and the keys `trust` names, before anything can be
// sent. The front end words a refusal.
TPackageLoad LoadPackage(const std::string& fileName, const TTrust& trust);
// The package loaded last (empty facts before any).
const TPackage& LoadedPackage();
// The log's line that says which package is written (the built-in one or
// the file's), its version, date, records and SHA-256, and what its
// signature check found; both front ends log it first.
std::string PackageLogLine(const TPackage& package);
// The log's line that says how a run ended, with the English account of why.
std::string ResultLogLine(TRunEnd end, const std::string& reason);
// The day of a package's Stamp, as the program shows it ("dd.mm.yyyy").
std::string PackageDate(const std::string& stamp);

// What a run broken off left on the module.
enum class TLeftOnModule { Untouched, NoProgram, WholeProgram };
inline constexpr TLeftOnModule kLastLeftOnModule = TLeftOnModule::WholeProgram;
// What a run broken off while the engine stood at `at` left on the module.
TLeftOnModule LeftOnModuleAt(TStepCode at);

// How a run ended, with what a front end or a report says of it.
struct TRunOutcome {
  TRunEnd end = TRunEnd::Error;
  // Why it failed, or why its restart went unconfirmed: the front ends word
  // it (words/).
  TFailure failure;
  TLeftOnModule left = TLeftOnModule::Untouched;  // for a run broken off
  // The plain English account of both, as the log and the report keep it.
  std::string reason;
  TStepCode failedStep = TStepCode::None;  // where it failed
  TStepCode lastStep = TStepCode::None;    // where the engine stood at the end
  bool portLost = false;                   // the device went away, or its name reached another
  TModuleFound found = TModuleFound::Nothing;
  std::uint8_t address = 0;          // where the module answered
  TModuleIdent ident;                // what its program said of itself
  std::vector<TOtherDevice> others;  // programs of another device type that answered
  std::int32_t recordsWritten = 0, resends = 0;
  std::uint64_t bytesSent = 0, bytesReceived = 0;
  // The port would not open: no run took place (end Error).
  std::optional<TOpenFailure> notOpened;
};

// How a front end that waits for its run follows it to its end.
struct TRunFollow {
  // Asked while the run is on, with the step the engine stands at, and once
  // at its end: true breaks the run off. A No to the version question given
  // while it answers true is the break, not the operator's answer (a
  // console's Ctrl-C ends the question with no answer).
  std::function<bool(TStepCode at)> breakRequested;
  // Once the port has opened, before the run is followed.
  std::function<void()> opened;
  // False for a run whose log lines are no record of a module (a bench
  // looking for one): the lines it logged are dropped at its end.
  bool keepLog = true;
};

// What a front end needs around the engine, and all it touches of it: the
// program's start, the port test open, a run to its end (or its start and
// break for a window's event loop) and how it ended.
class TFlashRun {
 public:
  // Once at the start of a program, on its main thread: that thread takes
  // the hand-overs of the other threads and the built-in package is known.
  static void StartProgram();

  explicit TFlashRun(TWizardView* view);
  ~TFlashRun();
  TFlashRun(const TFlashRun&) = delete;
  TFlashRun& operator=(const TFlashRun&) = delete;

  // The protocol clock runs `scale` times faster (a simulated module only;
  // the front end judges that), or by a clock of a test's own.
  void setTimeScale(unsigned scale);
  void setTickSource(std::function<std::uint32_t()> ticks);
  // A run that only finds the module and ends.
  void setIdentifyOnly(bool only);
  // The identification asks this address alone, for one turn.
  void setOnlyAddress(std::optional<std::uint8_t> address);
  // The identification ends where, with no program answering, it would
  // turn to the boot loader, before its first frame.
  void setProgramsOnly(bool only);

  // Opens and closes the port once, as choosing it in the window does, and
  // logs it; what failed when it would not open.
  std::optional<TOpenFailure> testPort(const std::string& device);
  // A run to its end, on the main thread: opens the port, starts the
  // sequence, serves the worker's hand-overs while it runs, breaks it off
  // when `follow` asks, waits for the worker and answers how the run ended.
  TRunOutcome run(const std::string& device, const TRunFollow& follow = {});

  // The same run for a front end whose event loop serves the hand-overs (the
  // window): opens the port and starts the sequence; what failed when it
  // would not open. The view shows the run's end as it comes; verdict()
  // says which end it is, outcome() all of it once the worker has ended.
  std::optional<TOpenFailure> start(const std::string& device);
  // The operator broke the run off.
  void breakOff();
  // How the run ends, as the engine saw it: broken off through breakOff(),
  // declined by the operator's No to the question (the view's answer),
  // programmed when the sequence finished, else an error. Read on the main
  // thread, also while the view shows the run's end.
  TRunEnd verdict() const;
  bool brokenOff() const { return FBroken; }

  // Waits `span` on the main thread between runs, serving the other
  // threads' hand-overs; false when `breakRequested` asked to stop meanwhile.
  static bool Pause(std::chrono::milliseconds span, const std::function<bool()>& breakRequested);
  // After the port opened: the adapter behind it holds the module's answers
  // back (its latency timer), with the facts the advice is worded from;
  // none where it does not.
  std::optional<TAdapterLatency> slowAdapter() const;

  bool running() const;
  bool portOpen() const;
  bool workerRunning() const;
  TStepCode step() const;
  std::int32_t percent() const;
  // Records acknowledged so far: after the run, or while the window shows a
  // step (the worker waits for it then).
  std::int32_t recordsWritten() const;
  // While the version question is put: whether the package is newer.
  bool packageNewer() const;
  // Ends the run if it is on and waits until its worker thread has ended.
  void waitForWorker();

  // Why the run failed, while the window shows the error (the worker waits
  // for it then) or after the worker ended: the facts, and their English
  // account as the log has it.
  const TFailure& failure() const;
  const std::string& failureReason() const;
  // Once the worker has ended: how the run ended (its verdict) and what it saw.
  TRunOutcome outcome() const;

 private:
  std::unique_ptr<TDataMod> FMod;
  bool FBroken = false;
};
