// The service bench (--repeat) and several ports at once, against vornsim.
#include <gtest/gtest.h>

#include "Files.h"
#include "JsonLines.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <sys/prctl.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "PackageBuilder.h"
#include "PtyRelay.h"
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

using testsupport::JsonLines;

// The port tag a several-ports run heads a pseudo-terminal's lines with.
std::string Tag(const std::string& pty) { return pty.substr(5).replace(3, 1, "-"); }  // /dev/pts/N: pts-N

// The processes `pid` started, each with the port it runs for.
std::map<std::string, pid_t> ChildrenByPort(pid_t pid) {
  std::map<std::string, pid_t> children;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::istringstream list(ReadFile(task.path() / "children"));
    for (pid_t child; list >> child;) {
      const std::string cmdline = ReadFile("/proc/" + std::to_string(child) + "/cmdline");
      const std::size_t at = cmdline.find(std::string("--port") + '\0');
      if (at != std::string::npos) children[cmdline.substr(at + 7).c_str()] = child;
    }
  }
  return children;
}

class Bench : public ::testing::Test {
 protected:
  void SetUp() override {
    TBytes image(3000);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 11 + 5);
    const TBytes bytes = BuildPackage({"1.07", "1767225600", "4", 0x2000, 100, 42}, image);
    package = (dir / "pkg.bin").string();
    std::ofstream(package, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override { sims.clear(); }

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
    return cliActing(
        std::move(args), [&stopWhen](const std::string& out) { return !stopWhen.empty() && Has(out, stopWhen); },
        [](pid_t pid) { ::kill(pid, SIGINT); });
  }

  // Runs the command line and does `action` to it, once, as soon as `when`
  // holds of its standard output so far.
  TRun cliActing(std::vector<std::string> args, const std::function<bool(const std::string&)>& when,
                 const std::function<void(pid_t)>& action) {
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
      bool acted = false, stopped = false;
      for (int status = 0;;) {
        if (::waitpid(pid, &status, WNOHANG) == pid) {
          run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
          break;
        }
        if (!acted && when(ReadFile(out))) {
          acted = true;
          action(pid);
        }
        if (!stopped && std::chrono::steady_clock::now() - t0 > std::chrono::seconds(90)) {
          ::kill(pid, SIGINT);
          stopped = true;
          ADD_FAILURE() << "the bench did not end by itself";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
  }

  const testsupport::TTempFolder folder{"vorn_bench"};
  const fs::path dir = folder.path();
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
    const char* language = "en";
    const char* moduleLine = "module ";  // each module's line, before its number
  } cases[] = {
      {"--only-if-newer", "1.0.4", {}, "programmed", nullptr, 0, ": 3 programmed, 0 failed, 0 declined"},
      {"--yes",
       "1.0.9",
       {},
       "programmed",
       nullptr,
       0,
       ": zaprogramowane: 3, nieudane: 0, odmówione: 0",
       "pl",
       "moduł "},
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
    std::vector<std::string> args{"--port",   port,      "--package",    package,
                                  "--repeat", c.answer,  "--time-scale", "10",
                                  "--report", report,    "--log",        (dir / "log.txt").string(),
                                  "--lang",   c.language};
    args.insert(args.end(), count.begin(), count.end());
    const TRun run = cli(args, c.stopWhen ? c.stopWhen : "");
    const std::string result(c.result);
    const bool programs = result == "programmed", writes = result != "declined";
    EXPECT_EQ(run.exit, c.exit) << run.out << run.err;
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Has(run.out, c.moduleLine + std::to_string(n) + "  ")) << run.out;
    EXPECT_TRUE(Has(run.out, c.summary)) << run.out;
    EXPECT_FALSE(Has(run.out, c.moduleLine + std::string("4 "))) << run.out;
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

// A module whose run failed once its erase had begun has no program left to
// answer with: the next module of the batch, plugged in while the bench
// still waits for the failed one to start and answering with the same
// version, is another module and is written, not left alone as that one.
TEST_F(Bench, TheNextModuleIsNotTakenForOneThatFailedAfterItsErase) {
  const std::string port = startSim({"--version", "1.0.4", "--modules", "2", "--stay-ms", "300", "--away-ms", "200",
                                     "--wrong-answer", "ones", "--wrong-answer-every", "1"});
  const std::string report = (dir / "report.jsonl").string();
  const TRun run = cli({"--port", port, "--package", package, "--repeat", "--yes", "--time-scale", "10", "--report",
                        report, "--lang", "en"},
                       "module 2 ");
  EXPECT_TRUE(Has(run.out, "module 2 ")) << run.out;
  const json summary = simSummary(0);
  ASSERT_EQ(summary["modules"].size(), 2u) << summary.dump(1);
  for (const json& module : summary["modules"]) EXPECT_EQ(module["frames"].value("erase", 0), 1) << module.dump();
  EXPECT_EQ(JsonLines(ReadFile(report)).size(), 2u) << ReadFile(report);
}

// The adapter is pulled out after the first module and another one, with
// the next module, takes its name (here: the port is a link, removed and
// made anew to another line): the bench waits for it, says so once, and
// writes the next module there.
TEST_F(Bench, WaitsForAnAdapterPulledOutBetweenModules) {
  const std::string first = startSim({"--modules", "1", "--stay-ms", "600000"});
  const std::string second = startSim({"--modules", "1"});
  const fs::path port = dir / "ttyUSB0";
  fs::create_symlink(first, port);
  bool pulled = false;
  const TRun run = cliActing(
      {"--port", port.string(), "--package", package, "--repeat", "--count", "2", "--yes", "--time-scale", "10"},
      [&](const std::string& out) {
        if (!pulled && Has(out, "moduł 1  ")) {
          fs::remove(port);
          pulled = true;
        }
        if (!pulled || !Has(out, "adapter odłączony")) return false;
        fs::create_symlink(second, port);
        return true;
      },
      [](pid_t) {});
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "zaprogramowane: 2, nieudane: 0")) << run.out;
  const std::string away = "Stanowisko na " + port.string() + ": adapter odłączony, czekam na jego podłączenie";
  const std::size_t at = run.out.find(away);
  EXPECT_NE(at, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find(away, at + 1), std::string::npos) << run.out;
  for (std::size_t n = 0; n < 2; ++n) {
    const json summary = simSummary(n);
    ASSERT_EQ(summary["modules"].size(), 1u) << summary.dump();
    EXPECT_EQ(summary["modules"][0]["image_equals_package"], true) << summary.dump();
    EXPECT_EQ(summary["modules"][0]["frames"].value("erase", 0), 1) << summary.dump();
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
    EXPECT_EQ(Has(run.err, tag(b) + ": vornflash-cli: Żaden moduł nie odpowiedział"), c.secondSilent) << run.err;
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

// A bench on each of several ports: each port's results reach the parent
// as results (kept on a terminal), shown headed by the port, unmarked.
TEST_F(Bench, SeveralBenchesTellTheirResults) {
  const std::string a = startSim({}), b = startSim({});
  const TRun run =
      cli({"--port", a, "--port", b, "--package", package, "--repeat", "--count", "1", "--yes", "--time-scale", "20"});
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  for (const std::string& port : {a, b}) {
    EXPECT_TRUE(Has(run.out, "\n" + Tag(port) + ": moduł 1  ")) << run.out;
    EXPECT_TRUE(
        Has(run.out, "\n" + Tag(port) + ": Stanowisko na " + port + ": zaprogramowane: 1, nieudane: 0, odmówione: 0\n"))
        << run.out;
  }
  EXPECT_FALSE(Has(run.out, "\x1e")) << "a result's mark reached the operator";
}

// A signal to the parent of a several-ports run reaches each port's run as
// what it is: a hang-up lets a module whose erase began be written to the
// end, Ctrl-C and a termination request break it off; before the erase,
// each of them breaks off. Every port keeps its log and report line.
TEST_F(Bench, SignalsReachEachPortsRunAsWhatTheyAre) {
  const struct {
    int signal;
    bool afterErase;
    int exit;
    const char* result;
  } cases[] = {
      {SIGINT, false, 3, "broken off"}, {SIGTERM, false, 3, "broken off"}, {SIGHUP, false, 3, "broken off"},
      {SIGINT, true, 3, "broken off"},  {SIGTERM, true, 3, "broken off"},  {SIGHUP, true, 0, "programmed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.afterErase ? " after the erase began" : " before the erase"));
    sims.clear();
    const std::string report = (dir / "report.jsonl").string(), log = (dir / "log.txt").string();
    fs::remove(report);
    // Without a program the module is looked for at every address first:
    // a long wait before the erase. Paced like the line, the writing lasts.
    const std::vector<std::string> simArgs = c.afterErase ? std::vector<std::string>{"--erase-ms", "400", "--line-rate"}
                                                          : std::vector<std::string>{"--no-app"};
    const std::string a = startSim(simArgs), b = startSim(simArgs);
    const std::string mark = c.afterErase ? "Czyszczenie pamięci" : "Identyfikacja";
    const TRun run = cliActing(
        {"--port", a, "--port", b, "--package", package, "--yes", "--time-scale", "10", "--report", report, "--log",
         log},
        [&](const std::string& out) { return Has(out, Tag(a) + ": " + mark) && Has(out, Tag(b) + ": " + mark); },
        [&c](pid_t pid) { ::kill(pid, c.signal); });
    EXPECT_EQ(run.exit, c.exit) << run.out << run.err;
    std::map<std::string, std::string> results;
    for (const json& line : JsonLines(ReadFile(report))) results[line["port"]] = line["result"];
    EXPECT_EQ(results, (std::map<std::string, std::string>{{a, c.result}, {b, c.result}}));
    for (std::size_t n = 0; n < 2; ++n) {
      const json summary = simSummary(n);
      EXPECT_EQ(summary["image_equals_package"], std::string(c.result) == "programmed") << summary.dump();
      if (!c.afterErase) {
        EXPECT_EQ(summary["frames"].value("erase", 0), 0) << summary.dump();
      }
    }
    for (const std::string& port : {a, b})
      EXPECT_TRUE(Has(ReadFile(dir / ("log-" + Tag(port) + ".txt")), "startProc(): Start process")) << port;
  }
}

// The parent killed while every port writes: each port's run finishes its
// module as on a hang-up, keeps its log and report line, and ends; it never
// starts on another module.
TEST_F(Bench, RunsWhoseParentIsKilledFinishTheirModuleAndEnd) {
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);  // the orphaned runs come to this test
  const std::string report = (dir / "report.jsonl").string(), log = (dir / "log.txt").string();
  const std::vector<std::string> simArgs{"--modules", "2",          "--stay-ms", "200",        "--away-ms",
                                         "200",       "--erase-ms", "400",       "--line-rate"};
  const std::string a = startSim(simArgs), b = startSim(simArgs);
  std::map<std::string, pid_t> runs;
  const TRun parent = cliActing(
      {"--port", a, "--port", b, "--package", package, "--repeat", "--yes", "--time-scale", "10", "--report", report,
       "--log", log},
      [&](const std::string& out) {
        return Has(out, Tag(a) + ": Czyszczenie pamięci") && Has(out, Tag(b) + ": Czyszczenie pamięci");
      },
      [&runs](pid_t pid) {
        runs = ChildrenByPort(pid);
        ::kill(pid, SIGKILL);
      });
  EXPECT_EQ(parent.exit, 128 + SIGKILL);
  ASSERT_EQ(runs.size(), 2u);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (const auto& [port, pid] : runs) {
    int status = -1;
    while (::waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (std::chrono::steady_clock::now() >= until) {
      ADD_FAILURE() << "the run for " << port << " went on without its parent";
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << port << " " << status;
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  std::map<std::string, std::string> results;
  for (const json& line : JsonLines(ReadFile(report))) results[line["port"]] = line["result"];
  EXPECT_EQ(results, (std::map<std::string, std::string>{{a, "programmed"}, {b, "programmed"}}));
  for (std::size_t n = 0; n < 2; ++n) {
    const json summary = simSummary(n);
    ASSERT_GE(summary["modules"].size(), 1u) << summary.dump();
    EXPECT_EQ(summary["modules"][0]["image_equals_package"], true) << summary.dump();
    for (std::size_t m = 1; m < summary["modules"].size(); ++m)
      EXPECT_EQ(summary["modules"][m]["frames"].value("erase", 0), 0) << summary.dump();
  }
}

// A port's run killed mid-write says nothing of its end: the parent says
// it, on the port's line and in its report line, and ends in an error.
TEST_F(Bench, AKilledPortsRunIsReportedByTheParent) {
  const std::string report = (dir / "report.jsonl").string();
  const std::vector<std::string> simArgs{"--erase-ms", "400", "--line-rate"};
  const std::string a = startSim(simArgs), b = startSim(simArgs);
  const TRun run = cliActing(
      {"--port", a, "--port", b, "--package", package, "--yes", "--time-scale", "10", "--report", report},
      [&](const std::string& out) {
        return Has(out, Tag(a) + ": Czyszczenie pamięci") && Has(out, Tag(b) + ": Czyszczenie pamięci");
      },
      [&a](pid_t pid) { ::kill(ChildrenByPort(pid).at(a), SIGKILL); });
  EXPECT_EQ(run.exit, 1) << run.out << run.err;
  EXPECT_TRUE(Has(run.err, Tag(a) + ": vornflash-cli: programowanie na tym porcie skończyło się nagle: signal 9"))
      << run.err;
  std::map<std::string, json> lines;
  for (const json& line : JsonLines(ReadFile(report))) lines[line["port"]] = line;
  ASSERT_EQ(lines.size(), 2u) << ReadFile(report);
  EXPECT_EQ(lines[a]["result"], "error");
  EXPECT_EQ(lines[a]["exit_code"], 1);
  EXPECT_TRUE(Has(lines[a]["reason"].get<std::string>(), "the run ended by signal 9")) << lines[a].dump();
  EXPECT_EQ(lines[b]["result"], "programmed");
}

// Ports whose names look alike keep a log each.
TEST_F(Bench, LogsOfPortsWhoseNamesLookAlikeStayApart) {
  const std::string a = startSim({}), b = startSim({});
  fs::create_directories(dir / "x" / "a");
  fs::create_symlink(a, dir / "x" / "a" / "b");
  fs::create_symlink(b, dir / "x" / "a:b");
  const TRun run = cli({"--port", (dir / "x" / "a" / "b").string(), "--port", (dir / "x" / "a:b").string(), "--package",
                        package, "--yes", "--time-scale", "20", "--log", (dir / "log.txt").string()});
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  std::vector<std::string> logs;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("log-", 0) == 0) logs.push_back(ReadFile(entry.path()));
  ASSERT_EQ(logs.size(), 2u);
  for (const std::string& log : logs)
    EXPECT_EQ(log.find("startProc(): Start process"), log.rfind("startProc(): Start process"));
}

// Right after its run a module's new program may take a while to start
// answering: the bench waits for it at its address and writes it once,
// however slow it is; a module swapped in before the first one answered is
// the next one, written once too.
TEST_F(Bench, ASlowlyStartingModuleIsWrittenOnce) {
  const struct {
    unsigned startMs;  // the program's start after its restart, on the protocol's clock (run 10 times faster)
    unsigned stayMs, awayMs;
    const char* what;
  } cases[] = {
      {0, 3000, 500, "starts at once"},
      {2000, 3200, 500, "starts in 2 s"},
      {5000, 3500, 500, "starts in 5 s"},
      {20000, 5000, 500, "starts in 20 s"},
      {20000, 400, 200, "unplugged before it answered, the next one plugged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sims.clear();
    const std::string report = (dir / "report.jsonl").string();
    fs::remove(report);
    const std::string port = startSim({"--modules", "2", "--start-ms", std::to_string(c.startMs / 10), "--stay-ms",
                                       std::to_string(c.stayMs), "--away-ms", std::to_string(c.awayMs)});
    const TRun run = cli({"--port", port, "--package", package, "--repeat", "--count", "2", "--yes", "--time-scale",
                          "10", "--report", report});
    EXPECT_EQ(run.exit, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, ": zaprogramowane: 2, nieudane: 0, odmówione: 0")) << run.out;
    EXPECT_EQ(JsonLines(ReadFile(report)).size(), 2u);
    const json summary = simSummary(0);
    ASSERT_EQ(summary["modules"].size(), 2u) << summary.dump(1);
    for (const json& module : summary["modules"]) {
      EXPECT_EQ(module["frames"].value("erase", 0), 1) << module.dump();
      EXPECT_EQ(module["restarts"], 1) << module.dump();
      EXPECT_EQ(module["image_equals_package"], true) << module.dump();
    }
  }
}

// The events a bench writes for a window (--events), one JSON object a
// line after their mark.
std::vector<json> Events(const std::string& out) {
  std::vector<json> events;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '\x1f') events.push_back(json::parse(line.substr(1)));
  return events;
}

// A bench started anew for an adapter that came back is told which module
// the bench before handled last (--handled): while that module answers so,
// it is left alone, and the next one is written. The module as it answered,
// or, right after its programming, whatever runs the package's version at
// its address.
TEST_F(Bench, AModuleHandledByTheBenchBeforeIsLeftAlone) {
  const struct {
    const char* handled;
    const char* version;
    const char* date;
    bool leftAlone;
  } cases[] = {
      {"0:1.0.4:2024-05-17", "1.0.4", "2024-05-17", true},  {"0:1.0.4:2024-05-18", "1.0.4", "2024-05-17", false},
      {"3:1.0.4:2024-05-17", "1.0.4", "2024-05-17", false}, {"0:programmed", "1.0.7", "2026-01-01", true},
      {"0:programmed", "1.0.4", "2024-05-17", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.handled) + " against " + c.version + " " + c.date);
    sims.clear();
    const std::string report = (dir / "report.jsonl").string();
    fs::remove(report);
    const std::string port =
        startSim({"--modules", "2", "--version", c.version, "--date", c.date, "--stay-ms", "1500", "--away-ms", "500"});
    const TRun run =
        cli({"--port", port, "--package", package, "--repeat", "--count", "1", "--yes", "--time-scale", "10",
             "--report", report, "--events", "--tile", "2:usb-Test_Adapter_7", "--handled", c.handled});
    EXPECT_EQ(run.exit, 0) << run.out << run.err;
    const json summary = simSummary(0);
    ASSERT_GE(summary["modules"].size(), c.leftAlone ? 2u : 1u) << summary.dump(1);
    EXPECT_EQ(summary["modules"][0]["frames"].value("erase", 0), c.leftAlone ? 0 : 1) << summary.dump(1);
    if (c.leftAlone) {
      EXPECT_EQ(summary["modules"][1]["image_equals_package"], true) << summary.dump(1);
    }
    const std::vector<json> lines = JsonLines(ReadFile(report));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["tile"], 2);
    EXPECT_EQ(lines[0]["adapter"], "usb-Test_Adapter_7");
    // What the window learns: the module begun, its end, and what the
    // bench leaves alone now (the module just programmed, until it answers).
    std::vector<std::string> kinds;
    for (const json& event : Events(run.out))
      if (event["event"] != "step" && event["event"] != "percent" && event["event"] != "erasing")
        kinds.push_back(event["event"]);
    // A module left alone is let go when it is unplugged; one matched by
    // the package's version is first taken as it answers.
    std::vector<std::string> expected{"waiting"};
    if (c.leftAlone && std::string(c.handled).find("programmed") != std::string::npos) expected.push_back("handled");
    if (c.leftAlone) expected.insert(expected.end(), {"handled", "waiting"});
    expected.insert(expected.end(), {"module", "answer", "done", "handled"});
    EXPECT_EQ(kinds, expected) << run.out;
    const std::vector<json> events = Events(run.out);
    const auto done = std::find_if(events.begin(), events.end(), [](const json& e) { return e["event"] == "done"; });
    ASSERT_NE(done, events.end());
    EXPECT_EQ((*done)["result"], "programmed");
    EXPECT_EQ((*done)["before"], std::string(c.version).erase(std::string(c.version).rfind('.'), 1));
    EXPECT_EQ((*done)["after"], "1.07");
    EXPECT_EQ(events.back(), (json{{"event", "handled"}, {"module", "0:programmed"}}));
  }
}

// An adapter pulled out while the module it reached stays plugged in ends
// the bench at once as a port lost (exit 4), whether a round of questions
// was under way or not; the module stays the one handled, for a bench
// started anew on the adapter's next name.
TEST_F(Bench, AnAdapterPulledOutEndsTheBenchWithItsModuleStillHandled) {
  for (int pull = 0; pull < 3; ++pull) {
    SCOPED_TRACE("pull " + std::to_string(pull));
    sims.clear();
    // Behind a slow adapter each answer comes late: the port is open for
    // most of each round, and most pulls fall into one.
    const std::string line =
        startSim({"--modules", "2", "--stay-ms", "8000", "--away-ms", "500", "--adapter-latency-ms", "120"});
    auto adapter = std::make_unique<testsupport::TPtyRelay>(line);
    adapter->plugIn();
    // Pulled at a different moment of the bench's rounds each time.
    const auto settle = std::chrono::milliseconds(300 + 70 * pull);
    const TRun run = cliActing(
        {"--port", adapter->path(), "--package", package, "--repeat", "--yes", "--time-scale", "4", "--events"},
        [](const std::string& out) { return Has(out, "\"event\":\"done\""); },
        [&](pid_t) {
          std::this_thread::sleep_for(settle);
          adapter.reset();
        });
    EXPECT_EQ(run.exit, 4) << run.out << run.err;
    std::vector<json> handled;
    for (const json& event : Events(run.out))
      if (event["event"] == "handled") handled.push_back(event["module"]);
    ASSERT_FALSE(handled.empty()) << run.out;
    EXPECT_FALSE(handled.back().is_null()) << run.out;
    EXPECT_TRUE(Has(run.out, "\"event\":\"port lost\"")) << run.out;
    const json summary = simSummary(0);
    EXPECT_EQ(summary["modules"][0]["image_equals_package"], true) << summary.dump();
  }
}

TEST_F(Bench, UsageErrors) {
  const std::string port = startSim({});
  const std::string link = (dir / "port").string();
  fs::create_symlink(port, link);
  const struct {
    std::vector<std::string> args;
    std::string problem;
  } usage[] = {
      {{"--port", "x", "--count", "3"}, "--count is for --repeat"},
      {{"--port", "x", "--repeat", "--count", "0"}, "--count takes a whole number of modules from 1"},
      {{"--port", "x", "--only-if-newer", "--yes"}, "--only-if-newer answers the question itself"},
      {{"--port", "x", "--no", "--only-if-newer"}, "--only-if-newer answers the question itself"},
      {{"--demo", "--repeat"}, "--repeat programs modules on a port"},
      {{"--identify", "--port", "x", "--only-if-newer"}, "--identify writes nothing"},
      {{"--port", port, "--port", "/dev/ttyS0", "--time-scale", "5"},
       "--time-scale is for a simulated module only, and /dev/ttyS0"},
      {{"--port", port, "--port", port.substr(5), "--yes"},
       "--port " + port + " and " + port.substr(5) + " reach the same device"},
      {{"--port", port, "--port", link, "--yes"}, "--port " + port + " and " + link + " reach the same device"},
      {{"--port", "x", "--events"}, "--events, --tile and --handled are for --repeat on one port"},
      {{"--port", "x", "--port", "y", "--repeat", "--tile", "1:a"}, "--events, --tile and --handled are for --repeat"},
      {{"--port", "x", "--repeat", "--tile", "a"}, "--tile takes N:ADAPTER"},
      {{"--port", "x", "--repeat", "--tile", "0:a"}, "--tile takes N:ADAPTER"},
      {{"--port", "x", "--repeat", "--handled", "1:1.0"}, "--handled takes ADDRESS:A.B.C[:YYYY-MM-DD]"},
      {{"--port", "x", "--repeat", "--handled", "16:programmed"}, "--handled takes ADDRESS:A.B.C[:YYYY-MM-DD]"},
  };
  for (const auto& c : usage) {
    const TRun run = cli(c.args);
    EXPECT_EQ(run.exit, 64) << c.problem;
    EXPECT_TRUE(Has(run.err, c.problem)) << run.err;
  }
  // Refused before anything was sent.
  EXPECT_EQ(simSummary(0)["frames"], json::object());
}

}  // namespace
