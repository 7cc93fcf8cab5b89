// The simulator's own arguments: a number outside what its option takes is
// wrong usage, named, before any pseudo-terminal is made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Files.h"
#include "SimProcess.h"

namespace fs = std::filesystem;

namespace {

// The code stays -1 unless the shell exits normally, so it can't be mistaken for a real exit
// status.
struct TExit {
  int code = -1;
  std::string out, err;
};

// Runs the simulator through the shell and blocks until it exits, so it only suits arguments that
// make it stop by itself. Each argument is wrapped in single quotes, so none may contain one.
TExit RunSim(const std::vector<std::string>& args) {
  const testsupport::TTempFolder folder("vorn_simusage");
  const fs::path& dir = folder.path();
  std::string command = std::string("'") + VORNSIM_PATH + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  // Separate files let the test check the error text and the silence on standard output
  // independently.
  command += " </dev/null >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
  const int status = std::system(command.c_str());
  TExit e;
  // std::system returns a wait status, not the exit code: an exit with 64 must be unpacked before
  // it compares equal to 64.
  e.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  e.out = testsupport::ReadFile(dir / "out");
  e.err = testsupport::ReadFile(dir / "err");
  return e;
}

}  // namespace

TEST(SimUsage, NumbersOutsideTheirOptionsRangeAreWrongUsage) {
  // Each entry is an option followed by one value, since the loop reads args[0] and args[1].
  // Several sit one past a value accepted below: 3600001 against 3600000, address 16 against 15.
  // The loader byte is read as hex, as FF is accepted, so 100 means 256, one more than a byte
  // holds.
  const std::vector<std::vector<std::string>> refused = {
      {"--stay-ms", "-1"},
      {"--start-ms", "-5"},
      {"--away-ms", "3600001"},
      {"--erase-ms", "99999999999999999999"},
      {"--freeze-ms", "1e3"},
      {"--double-ack-ms", "-8"},
      {"--address", "255"},
      {"--address", "16"},
      {"--address", "-1"},
      {"--devtype", "256"},
      {"--loader-byte", "100"},
      {"--loader-byte", "-1"},
      {"--drop-reply-every", "-2"},
      {"--die-after-records", "-1"},
      {"--wrong-answer-every", "-1"},
      {"--freeze-every", "-1"},
      {"--erase-noise", "-600"},
      {"--modules", "1000001"},
      {"--version", "1.0.256"},
      {"--version", "1.-1.0"},
      {"--version", "1.0"},
      {"--date", "2025-13-01"},
      {"--date", "2025-01-32"},
      {"--date", "-1-01-01"},
  };
  for (const auto& args : refused) {
    const TExit e = RunSim(args);
    SCOPED_TRACE(args[0] + " " + args[1]);
    EXPECT_EQ(e.code, 64) << e.err;
    // Searching backwards from position 0 can match only at the start, so the message must open
    // with the program and the offending option.
    EXPECT_EQ(e.err.rfind("vornsim: " + args[0] + " takes ", 0), 0u) << e.err;
    EXPECT_TRUE(e.out.empty()) << "a pseudo-terminal was served: " << e.out;
  }
  // The ends of every range are taken.
  TSimProcess sim;
  std::string error;
  // All the limits go into one launch, so a single refused value leaves the port empty and fails
  // the test.
  const std::string port =
      sim.Start({"--address", "15", "--stay-ms", "0", "--away-ms", "3600000", "--devtype", "255", "--loader-byte", "FF",
                 "--modules", "0", "--version", "255.0.0", "--date", "9999-12-31", "--erase-noise", "1000000"},
                error, VORNSIM_PATH);
  EXPECT_FALSE(port.empty()) << error;
}

// A parent that stops the simulator as soon as it names its device (a test
// that only needs it to start, a bench that is broken off at once) must see
// it end: a stop request that comes before it first waits on the line is not
// lost. The window for that is narrow, so it is tried many times.
TEST(SimUsage, StoppedAsSoonAsItNamesItsDeviceItEnds) {
  for (int attempt = 0; attempt < 25; ++attempt) {
    TSimProcess sim;
    std::string error;
    ASSERT_FALSE(sim.Start({}, error, VORNSIM_PATH).empty()) << error;
    sim.Stop();  // waits for it: a lost request hangs here
  }
}
