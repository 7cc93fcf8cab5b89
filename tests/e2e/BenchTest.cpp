// The service bench (--repeat) and several ports at once, against vornsim.
#include <gtest/gtest.h>

#include "Files.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "PackageBuilder.h"
#include "SimProcess.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::ReadFile;

struct TRun {
  int exit = -1;
  std::string out, err;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<json> JsonLines(const std::string& text) {
  std::vector<json> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(json::parse(text.substr(from, at - from)));
  return lines;
}

class Bench : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vorn_bench_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    TBytes image(3000);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 11 + 5);
    const TBytes bytes = BuildPackage({"1.07", "1767225600", "4", 0x2000, 100, 42}, image);
    package = (dir / "pkg.bin").string();
    std::ofstream(package, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override {
    sims.clear();
    fs::remove_all(dir);
  }

  // A simulator whose summary goes to sim<N>.json; answers its device.
  std::string startSim(std::vector<std::string> args) {
    args.insert(args.end(), {"--expect-package", package, "--erase-ms", "100", "--json",
                             (dir / ("sim" + std::to_string(sims.size()) + ".json")).string()});
    sims.push_back(std::make_unique<TSimProcess>());
    std::string error;
    const std::string port = sims.back()->Start(args, error, VORNSIM_PATH);
    EXPECT_FALSE(port.empty()) << error;
    return port;
  }
  json simSummary(std::size_t n) {
    sims[n]->Stop();
    return json::parse(ReadFile(dir / ("sim" + std::to_string(n) + ".json")));
  }

  // Runs the command line; Ctrl-C reaches it once its output holds `stopWhen`.
  TRun cli(std::vector<std::string> args, const std::string& stopWhen = {}) {
    // Polish, the system's own texts, whatever the machine's language; a
    // later --lang in `args` overrides it.
    std::vector<std::string> argv{VORNFLASH_CLI_PATH, "--lang", "pl"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    TRun run;
    if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargs.data(), environ) == 0) {
      const auto t0 = std::chrono::steady_clock::now();
      // Past the limit the bench is stopped, so that a hang fails the test
      // instead of holding it.
      bool stopped = false;
      for (int status = 0;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
          run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          break;
        }
        const bool late = std::chrono::steady_clock::now() - t0 > std::chrono::seconds(90);
        if (!stopped && (late || (!stopWhen.empty() && Has(ReadFile(out), stopWhen)))) {
          ::kill(pid, SIGINT);
          stopped = true;
          EXPECT_FALSE(late) << "the bench did not end by itself";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
  }

  fs::path dir;
  std::string package;
  std::vector<std::unique_ptr<TSimProcess>> sims;
};

// Three modules come one after another; each stays plugged in for two
// seconds after it was handled, asked again and again meanwhile, and is
// handled once: programmed, declined by the program's own rule, or failed
// (the operator unplugs it and the bench goes on).
TEST_F(Bench, HandlesModuleAfterModuleEachOnce) {
  const struct {
    const char* answer;
    const char* moduleVersion;
    std::vector<std::string> simOptions;
    const char* result;    // of each module
    const char* stopWhen;  // a bench that programs nothing ends by Ctrl-C
    int exit;
    const char* summary;
  } cases[] = {
      {"--only-if-newer", "1.0.4", {}, "programmed", nullptr, 0, ": 3 programmed, 0 failed, 0 declined"},
      {"--yes", "1.0.9", {}, "programmed", nullptr, 0, ": 3 programmed, 0 failed, 0 declined"},
      {"--only-if-newer", "1.0.9", {}, "declined", "module 3 ", 0, ": 0 programmed, 0 failed, 3 declined"},
      {"--yes",
       "1.0.4",
       {"--wrong-answer", "ones", "--wrong-answer-every", "1"},
       "error",
       "module 3 ",
       1,
       ": 0 programmed, 3 failed, 0 declined"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + " " + c.moduleVersion + " " + c.result);
    sims.clear();
    const std::string report = (dir / "report.jsonl").string();
    fs::remove(report);
    std::vector<std::string> simArgs{"--version", c.moduleVersion, "--modules", "3",
                                     "--stay-ms", "2000",          "--away-ms", "1500"};
    simArgs.insert(simArgs.end(), c.simOptions.begin(), c.simOptions.end());
    const std::string port = startSim(simArgs);
    const std::vector<std::string> count =
        c.stopWhen ? std::vector<std::string>{} : std::vector<std::string>{"--count", "3"};
    std::vector<std::string> args{"--port",       port, "--package", package, "--repeat", c.answer,
                                  "--time-scale", "10", "--report",  report,  "--log",    (dir / "log.txt").string()};
    args.insert(args.end(), count.begin(), count.end());
    const TRun run = cli(args, c.stopWhen ? c.stopWhen : "");
    const std::string result(c.result);
    const bool programs = result == "programmed", writes = result != "declined";
    EXPECT_EQ(run.exit, c.exit) << run.out << run.err;
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Has(run.out, "module " + std::to_string(n) + "  ")) << run.out;
    EXPECT_TRUE(Has(run.out, c.summary)) << run.out;
    EXPECT_FALSE(Has(run.out, "module 4 ")) << run.out;
    const std::vector<json> lines = JsonLines(ReadFile(report));
    ASSERT_EQ(lines.size(), 3u) << ReadFile(report);
    for (const json& line : lines) {
      EXPECT_EQ(line["result"], c.result) << line.dump();
      EXPECT_EQ(line["port"], port);
      std::string version(c.moduleVersion);
      version.erase(version.rfind('.'), 1);  // 1.0.4 reads 1.04
      EXPECT_EQ(line["module"]["version"], version) << line.dump();
    }
    const json summary = simSummary(0);
    ASSERT_EQ(summary["modules"].size(), 3u) << summary.dump(1);
    for (const json& module : summary["modules"]) {
      EXPECT_EQ(module["version_before"], c.moduleVersion);
      EXPECT_EQ(module["image_equals_package"], programs) << module.dump();
      EXPECT_EQ(module["frames"].value("erase", 0), writes ? 1 : 0) << module.dump();
      EXPECT_EQ(module["restarts"], programs ? 1 : 0) << module.dump();
      // Asked many times while it stayed (a failed module's boot loader
      // does not hear the question): asked, and left alone.
      if (result != "error") {
        EXPECT_GT(module["frames"].value("identify", 0), 10) << module.dump();
      }
    }
    // Each module's run is in the log; the waits are not.
    const std::string log = ReadFile(dir / "log.txt");
    EXPECT_EQ(log.rfind("package: ", 0), 0u) << log.substr(0, 200);
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Has(log, "bench: module " + std::to_string(n) + " on " + port));
  }
}

// One run a port, all at once; a port whose module never answers fails
// alone, and the exit code says that not every port was programmed.
TEST_F(Bench, SeveralPortsAtOnce) {
  const struct {
    bool secondSilent;
    int exit;
  } cases[] = {{false, 0}, {true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondSilent ? "second silent" : "both answer");
    sims.clear();
    const std::string report = (dir / "report.jsonl").string();
    fs::remove(report);
    const std::string a = startSim({"--address", "1"});
    // A line without a module: nothing answers.
    const std::string b =
        startSim(c.secondSilent ? std::vector<std::string>{"--no-module"} : std::vector<std::string>{"--address", "2"});
    const TRun run = cli({"--port", a, "--port", b, "--package", package, "--yes", "--time-scale", "20", "--report",
                          report, "--log", (dir / "log.txt").string()});
    EXPECT_EQ(run.exit, c.exit) << run.out << run.err;
    const auto tag = [](const std::string& port) { return port.substr(5).replace(3, 1, "-"); };  // /dev/pts/N
    EXPECT_TRUE(Has(run.out, tag(a) + ": Podłącz przewód KRT do modułu")) << run.out;
    EXPECT_EQ(Has(run.err, tag(b) + ": vornflash-cli: no module answered"), c.secondSilent) << run.err;
    std::map<std::string, std::string> results;
    for (const json& line : JsonLines(ReadFile(report))) results[line["port"]] = line["result"];
    EXPECT_EQ(results,
              (std::map<std::string, std::string>{{a, "programmed"}, {b, c.secondSilent ? "error" : "programmed"}}));
    EXPECT_EQ(simSummary(0)["image_equals_package"], true);
    EXPECT_EQ(simSummary(1)["image_equals_package"], !c.secondSilent);
    for (const std::string& port : {a, b}) {
      const std::string log = ReadFile(dir / ("log-" + tag(port) + ".txt"));
      EXPECT_TRUE(Has(log, "startProc(): Start process")) << port;
    }
  }
}

TEST_F(Bench, UsageErrors) {
  const std::string port = startSim({});
  const struct {
    std::vector<std::string> args;
    const char* problem;
  } usage[] = {
      {{"--port", "x", "--count", "3"}, "--count is for --repeat"},
      {{"--port", "x", "--repeat", "--count", "0"}, "--count takes a whole number of modules from 1"},
      {{"--port", "x", "--only-if-newer", "--yes"}, "--only-if-newer answers the question itself"},
      {{"--port", "x", "--no", "--only-if-newer"}, "--only-if-newer answers the question itself"},
      {{"--demo", "--repeat"}, "--repeat programs modules on a port"},
      {{"--identify", "--port", "x", "--only-if-newer"}, "--identify writes nothing"},
      {{"--port", port, "--port", "/dev/ttyS0", "--time-scale", "5"},
       "--time-scale is for a simulated module only, and /dev/ttyS0"},
  };
  for (const auto& c : usage) {
    const TRun run = cli(c.args);
    EXPECT_EQ(run.exit, 64) << c.problem;
    EXPECT_TRUE(Has(run.err, c.problem)) << run.err;
  }
}

}  // namespace
