/*
 * Gathers the facts of one run into a JSON object and appends it to the report file as a single
 * line; it also saves the log. The constructor sets the start and the defaults, package and
 * signature fill in what is known, and one of outcome, refused or died gives the ending. appendTo
 * comes last, because it takes the end time and writes the line. SaveLog and SaveReport return
 * nothing: a failed save becomes a message on standard error and the caller goes on.
 */
#include "RunReport.h"

#include "BenchWords.h"
#include "FailureWords.h"
#include "SignatureWords.h"

#include <cstdio>
#include <iostream>

#include "FileSystem.h"
#include "LocalTime.h"
#include "Words.h"

void SaveLog(const std::string& path, TLogStore::TSave mode) {
  // Without a path the store is not touched, so its lines are not cleared either.
  if (path.empty()) return;
  std::string error;
  if (!LogStore().SaveAndClear(path, error, mode))
    std::cerr << "vornflash-cli: " << Fill(Tr("Cli", "dziennik przepadł: %1"), error) << "\n";
}

void SaveReport(const std::string& path, TRunReport& report) {
  if (path.empty()) return;
  std::string error;
  if (!report.appendTo(path, error))
    std::cerr << "vornflash-cli: " << Fill(Tr("Cli", "raport przepadł: %1"), error) << "\n";
}

std::string ResultText(TRunEnd end) { return RunEndRecord(end); }

// The system clock gives the time of day to print, the steady clock the duration, which a clock
// set during the run would otherwise falsify. The keys set to null here stay in the record even
// when the run ends before their facts are known.
TRunReport::TRunReport(std::string port)
    : FStart(std::chrono::system_clock::now()), FStartedAt(std::chrono::steady_clock::now()) {
  FLine["start"] = Iso8601Local(FStart);
  FLine["program"] = std::string("vornflash-cli ") + VORN_VERSION;
  FLine["port"] = std::move(port);
  FLine["module"] = nullptr;
  FLine["package"] = nullptr;
  FLine["signature"] = nullptr;
}

void TRunReport::tile(unsigned number, const std::string& adapter) {
  FLine["tile"] = number;
  FLine["adapter"] = adapter;
}

// `loaded` may be null when only the file's name is known: the record then has "file" and a null
// "sha256", and no version, stamp, device type or sizes.
void TRunReport::package(const TPackage* loaded, const std::string& fileName) {
  nlohmann::json p;
  p["file"] = fileName.empty() ? "built-in" : fileName;
  if (loaded != nullptr) {
    p["version"] = loaded->Version;
    p["stamp"] = loaded->Stamp;
    p["device_type"] = loaded->DevType;
    p["bytes"] = loaded->Bytes;
    p["records"] = loaded->Records;
  }
  p["sha256"] = loaded != nullptr ? nlohmann::json(loaded->Sha256) : nlohmann::json(nullptr);
  FLine["package"] = std::move(p);
}

void TRunReport::signature(const TSignatureCheck& c) {
  if (c.State == TSignatureState::BuiltIn) {
    FLine["signature"] = nullptr;
    return;
  }
  // Null tells a signature that is not there from one whose text is empty.
  const auto orNull = [&c](const std::string& text) {
    return c.Present ? nlohmann::json(text) : nlohmann::json(nullptr);
  };
  // Both flags come from the one State, so they are never true together; in other states both are
  // false and "status" tells why.
  FLine["signature"] = {{"file", c.File},
                        {"key_id", orNull(c.KeyId)},
                        {"trusted_comment", orNull(c.TrustedComment)},
                        {"verified", c.State == TSignatureState::Verified},
                        {"allowed_unsigned", c.State == TSignatureState::Overridden},
                        {"status", SignatureRecord(c)}};
  // The key folders' files that were not trusted, and why.
  if (!c.Ignored.empty()) {
    nlohmann::json ignored = nlohmann::json::array();
    for (const TIgnoredKeyFile& file : c.Ignored)
      ignored.push_back(
          {{"file", file.File}, {"reason", SignatureFaultRecord(file.Fault)}, {"detail", SignatureDetailRecord(file)}});
    // Has to follow the assignment of the whole "signature" object above, which would discard it.
    FLine["signature"]["not_trusted"] = std::move(ignored);
  }
}

void TRunReport::outcome(const TRunOutcome& run, const std::string& result, int exitCode) {
  using F = TModuleFound;
  // When nothing was found, "module" keeps the constructor's null. A module with only its boot
  // loader gets an address but no version, date or device type.
  if (run.found != F::Nothing) {
    nlohmann::json m;
    m["address"] = run.address;
    m["boot_loader_only"] = run.found == F::BootLoaderOnly;
    if (run.found == F::Application) {
      const TModuleIdent& ident = run.ident;
      m["version"] = ModuleVersionText(ident);
      char date[16];
      // Zero-padded, so year 2024, month 3, day 7 gives 2024-03-07. The text is used only if
      // HasDate is set.
      std::snprintf(date, sizeof date, "%04u-%02u-%02u", unsigned{ident.Year}, unsigned{ident.Month},
                    unsigned{ident.Day});
      m["date"] = ident.HasDate ? nlohmann::json(date) : nlohmann::json(nullptr);
      m["device_type"] = ident.DeviceType;
    }
    FLine["module"] = std::move(m);
  }
  if (!run.others.empty()) {
    nlohmann::json others = nlohmann::json::array();
    for (const TOtherDevice& other : run.others)
      others.push_back({{"address", other.Address},
                        {"device_type", other.Ident.DeviceType},
                        {"version", ModuleVersionText(other.Ident)}});
    FLine["other_devices"] = std::move(others);
  }
  const std::string& reason = run.reason;
  FLine["result"] = result;
  FLine["exit_code"] = exitCode;
  FLine["reason"] = reason.empty() ? nlohmann::json(nullptr) : nlohmann::json(reason);
  if (run.failedStep != TStepCode::None)
    FLine["failing_step"] = {{"code", Value(run.failedStep)}, {"meaning", StepInfo(run.failedStep).Meaning}};
  else
    FLine["failing_step"] = nullptr;
  FLine["records_written"] = run.recordsWritten;
  FLine["resends"] = run.resends;
  FLine["bytes_sent"] = run.bytesSent;
  FLine["bytes_received"] = run.bytesReceived;
}

// For an end without a run's outcome to draw on: the counters are zero, a known amount, where
// died() leaves them null.
void TRunReport::refused(const std::string& result, int exitCode, const std::string& reason) {
  FLine["result"] = result;
  FLine["exit_code"] = exitCode;
  FLine["reason"] = reason;
  FLine["failing_step"] = nullptr;
  FLine["records_written"] = 0;
  FLine["resends"] = 0;
  FLine["bytes_sent"] = 0;
  FLine["bytes_received"] = 0;
}

// Called by the parent for a child that ended abnormally. The child's counters went with it, so
// they are recorded as unknown rather than as zero.
void TRunReport::died(const TChildProcess::TEnd& end) {
  FLine["result"] = "error";
  FLine["exit_code"] = kExitError;
  FLine["reason"] =
      end.Kind == TChildProcess::TEndKind::Killed ? RunKilledRecord(end.Cause) : RunAbnormalRecord(true, end.Cause);
  FLine["failing_step"] = nullptr;
  for (const char* unknown : {"records_written", "resends", "bytes_sent", "bytes_received"}) FLine[unknown] = nullptr;
}

// Each call takes the end time anew and appends another line, so it belongs once, after the ending
// has been set. The indent of -1 keeps the object on one line, and line breaks inside strings are
// escaped, so one record is exactly one line of the file.
bool TRunReport::appendTo(const std::string& path, std::string& error) {
  FLine["end"] = Iso8601Local(std::chrono::system_clock::now());
  FLine["seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - FStartedAt).count();
  // Invalid UTF-8 (a package name from a file system of another encoding)
  // is replaced, not thrown on: the record matters more than one name.
  const std::string text = FLine.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  return AppendWhole(path, text, error);
}
