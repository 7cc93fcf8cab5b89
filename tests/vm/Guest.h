#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "SimProcess.h"

// A Linux guest under QEMU's software emulation, booted for one case: this
// machine's root shared read-only (the guest runs the programs as built
// here), the case's results folder shared read-write and mounted at the
// same path inside, a 16550A UART (ttyS1) and FTDI adapters (ttyUSB0...)
// that lead to module simulators running here. The programs in the guest
// run as an ordinary user of the dialout group.
class TGuest {
 public:
  // `results`: the case's folder, emptied.
  explicit TGuest(std::filesystem::path results);
  ~TGuest();
  TGuest(const TGuest&) = delete;
  TGuest& operator=(const TGuest&) = delete;

  // The module behind the UART, a simulator started with `simArgs`.
  void uart(std::vector<std::string> simArgs);
  // A USB serial adapter named `id` with its own module simulator; plugged
  // in at the boot unless told.
  void adapter(const std::string& id, std::vector<std::string> simArgs, bool plugged = true);

  // Boots the guest, which runs `script` (sh, in the results folder, with
  // the helpers of guest.sh) and powers off when it ends.
  void boot(const std::string& script);
  // Waits until the results file `name` holds `text`: false after `limit`
  // or once the guest has ended without it.
  bool waitFor(const std::string& name, const std::string& text,
               std::chrono::milliseconds limit = std::chrono::seconds(60));
  // Waits until the results file `name` exists.
  bool waitForFile(const std::string& name, std::chrono::milliseconds limit = std::chrono::seconds(60));
  // Pulls the adapter out (a USB disconnect in the guest) and plugs it in.
  void pull(const std::string& id);
  void plug(const std::string& id);
  // Waits for the guest to power off; the case script's exit code, -1 when
  // it did not end within `limit` (the guest is then stopped).
  int finish(std::chrono::seconds limit = std::chrono::seconds(150));

  std::string file(const std::string& name) const;
  const std::filesystem::path& results() const { return FResults; }
  // The guest's uptime when its case script began, in seconds.
  double bootSeconds() const;
  // What the simulator of `port` ("uart" or an adapter's id) heard and
  // holds, once it has stopped (this stops it).
  nlohmann::json simSummary(const std::string& port);
  // The QEMU monitor's answer to a command.
  std::string monitor(const std::string& command);

 private:
  struct TPort {
    std::unique_ptr<TSimProcess> Sim;
    std::string Pty;
    bool Plugged = true;
  };
  TPort& startSim(const std::string& port, std::vector<std::string> simArgs);
  bool running();

  std::filesystem::path FResults;
  std::string FMonitorPath;
  std::map<std::string, TPort> FPorts;
  std::vector<std::string> FAdapters;  // in the order they were named
  pid_t FQemu = -1;
};

// The programs as built here, and the files the guest is made of.
struct TBuilt {
  static std::string Cli();
  static std::string Sim();
  static std::string Pack();
  static std::string GuestTest();
};
