#include <gtest/gtest.h>

#include "Files.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <csignal>
#include <thread>
#include <tuple>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "PackageBuilder.h"
#include "SimProcess.h"
#include "async64.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct TRun {
  int exit = -1;
  std::string out, err;
  double seconds = 0;
};

using testsupport::ReadFile;

class CliRun : public ::testing::Test {
 protected:
  void TearDown() override { sim.Stop(); }

  std::string startSim(std::vector<std::string> args) {
    args.insert(args.end(), {"--json", (dir / "sim.json").string()});
    std::string error;
    const std::string port = sim.Start(args, error, VORNSIM_PATH);
    EXPECT_FALSE(port.empty()) << error;
    return port;
  }

  // The simulator's summary, once it has stopped.
  std::string simSummary() {
    sim.Stop();
    return ReadFile(dir / "sim.json");
  }

  // Runs the command line; with `interruptWhen`, `signal` (Ctrl-C unless
  // told) arrives as soon as its standard output contains that text.
  TRun cli(std::vector<std::string> args, const std::string& interruptWhen = {}, int signal = SIGINT) {
    return cliActing(std::move(args), interruptWhen, [signal](pid_t pid) { ::kill(pid, signal); });
  }

  // Runs the command line and does `action` as soon as its standard output
  // contains `when`.
  TRun cliActing(std::vector<std::string> args, const std::string& when, const std::function<void(pid_t)>& action) {
    // Polish, the system's own texts, whatever the machine's language; a
    // later --lang in `args` overrides it.
    std::vector<std::string> argv{program, "--lang", "pl"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = -1;
    TRun run;
    if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargs.data(), environ) == 0) {
      if (!when.empty()) {
        while (ReadFile(out).find(when) == std::string::npos &&
               std::chrono::steady_clock::now() - t0 < std::chrono::seconds(20))
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        action(pid);
      }
      int status = 0;
      ::waitpid(pid, &status, 0);
      run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
  }

  std::string writePackage(const TBytes& bytes, const std::string& name = "pkg.bin") {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }

  std::string smallPackage(std::size_t size = 3000, int recordData = 100) {
    TBytes image(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return writePackage(BuildPackage({"1.07", "1767225600", "4", 0x2000, recordData, 42}, image));
  }

  const testsupport::TTempFolder folder{"vorn_e2e"};
  const fs::path dir = folder.path();
  TSimProcess sim;
  std::string program = VORNFLASH_CLI_PATH;  // a copy elsewhere tries its trusted-keys/ folder
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What sha256sum prints for a file: the fingerprint a script compares.
std::string Sha256Of(const std::string& path) {
  const std::string out = path + ".sha";
  if (std::system(("sha256sum '" + path + "' >'" + out + "'").c_str()) != 0) return {};
  return ReadFile(out).substr(0, 64);
}

}  // namespace

TEST_F(CliRun, ProgramsTheBuiltinPackageThroughTheApplication) {
  const std::string builtin = (dir / "builtin.bin").string();
  ASSERT_EQ(std::system((std::string(VORNPACK_PATH) + " export-builtin " + builtin).c_str()), 0);
  const std::string port = startSim({"--expect-package", builtin});
  const TRun run = cli({"--port", port, "--yes", "--log", (dir / "log.txt").string()});
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  const std::string summary = simSummary();
  EXPECT_TRUE(Has(summary, "\"image_equals_package\": true")) << summary;
  EXPECT_TRUE(Has(summary, "\"wrong_line_setting\": 0")) << summary;
  EXPECT_TRUE(Has(summary, "\"restarts\": 1")) << summary;
  // The module saw the erase follow the boot loader's version answer at once.
  const auto heard = nlohmann::json::parse(summary);
  ASSERT_TRUE(heard.contains("erase_after_version_ms")) << summary;
  EXPECT_LT(heard["erase_after_version_ms"], 3000) << summary;
  const std::string log = ReadFile(dir / "log.txt");
  // The first line names the package the run writes, with its fingerprint.
  const std::string sha = Sha256Of(builtin);
  EXPECT_EQ(log.rfind("package: built-in, version 1.05, stamp ", 0), 0u) << log.substr(0, 200);
  EXPECT_TRUE(Has(log.substr(0, log.find("\r\n")), "1545 records, SHA-256 " + sha)) << log.substr(0, 200);
  // The last one how the run ended.
  EXPECT_TRUE(log.size() > 22 && log.substr(log.size() - 22) == "\r\nresult: programmed\r\n")
      << log.substr(log.size() - 200);
  EXPECT_TRUE(Has(log,
                  "\r\nstartProc(): Start process\r\ngetVersionAppli(): Ask about version adr=00\r\n"
                  "TX:FF FF 00 02 80 80 \r\n"))
      << log.substr(0, 300);
  EXPECT_TRUE(Has(run.out, "SHA-256 " + sha)) << run.out;
  EXPECT_TRUE(Has(run.out, "Zapis programu wykonano 100%"));
  // writing waits for nothing but the answers: no poll between records
  EXPECT_LT(run.seconds, 30.0);
}

TEST_F(CliRun, ProgramsABuiltPackageThroughTheBootLoaderAlone) {
  const std::string pkg = smallPackage();
  const std::string port = startSim({"--no-app", "--address", "5", "--expect-package", pkg});
  const TRun run = cli({"--port", port, "--package", pkg, "--yes", "--time-scale", "5"});
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_FALSE(Has(run.out, "Aktualna wersja"));  // no question without an application
  const std::string summary = simSummary();
  EXPECT_TRUE(Has(summary, "\"image_equals_package\": true")) << summary;
  EXPECT_TRUE(Has(summary, "\"wrong_line_setting\": 0")) << summary;
}

// The time scale leaves each record 2.5 s of wall time, far above the
// slowest pass on a loaded machine.
TEST_F(CliRun, SurvivesDamagedBitsAndLostAcknowledgements) {
  const std::string pkg = smallPackage(5000, 50);
  const std::string port =
      startSim({"--clear-bit7", "--drop-reply-every", "7", "--address", "2", "--expect-package", pkg});
  const TRun run = cli({"--port", port, "--package", pkg, "--yes", "--time-scale", "4"});
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  const std::string summary = simSummary();
  EXPECT_TRUE(Has(summary, "\"image_equals_package\": true")) << summary;
  EXPECT_FALSE(Has(summary, "\"duplicates\": 0")) << summary;  // the record was sent again and taken again
}

TEST_F(CliRun, DeclineWritesNothing) {
  const std::string port = startSim({"--version", "1.0.6"});
  const TRun run = cli({"--port", port, "--no"});
  EXPECT_EQ(run.exit, 2) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "(1.05 12.12.2025) nie jest nowszą wersją")) << run.out;
  EXPECT_TRUE(Has(run.out, "Wynik: nie zaprogramowano, odpowiedź Nie\nPodłącz przewód KRT do modułu\n")) << run.out;
  const std::string summary = simSummary();
  EXPECT_FALSE(Has(summary, "\"erase\"")) << summary;
  EXPECT_FALSE(Has(summary, "\"record\"")) << summary;
}

TEST_F(CliRun, OlderModuleIsOfferedANewerProgram) {
  const std::string port = startSim({"--version", "1.0.4", "--date", "2025-12-12"});
  const TRun run = cli({"--port", port});  // no terminal and no answer: declined
  EXPECT_EQ(run.exit, 2) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "Aktualna wersja programu 1.04 12.12.2025.")) << run.out;
  EXPECT_TRUE(Has(run.out, "(1.05 12.12.2025) jest nowszą wersją")) << run.out;
}

// The module's end of the line closes (an adapter pulled): the run ends at
// once, saying why, instead of at the record's limit.
TEST_F(CliRun, ModuleThatDiesWhileWritingEndsInAnError) {
  const std::string pkg = smallPackage(5000, 50);
  const std::string port = startSim({"--die-after-records", "5"});
  const TRun run = cli({"--port", port, "--package", pkg, "--yes"});
  EXPECT_EQ(run.exit, 1) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "Błąd !  Zapis programu")) << run.out;
  EXPECT_TRUE(Has(run.err, "Adapter został odłączony lub port zniknął")) << run.err;
  EXPECT_LT(run.seconds, 8.0);  // the erase takes 1.5 s; a record's limit is 10 s
}

// Noise on the line while the module erases fills the receive buffer long
// before the erase is answered; the answer still counts.
TEST_F(CliRun, NoiseDuringTheEraseDoesNotHideItsAnswer) {
  const std::string pkg = smallPackage(2000, 100);
  const std::string port = startSim({"--erase-ms", "3000", "--erase-noise", "600", "--expect-package", pkg});
  const std::string log = (dir / "log.txt").string();
  const TRun run = cli({"--port", port, "--package", pkg, "--yes", "--time-scale", "10", "--log", log});
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  const std::string summary = simSummary();
  EXPECT_TRUE(Has(summary, "\"image_equals_package\": true")) << summary;
  EXPECT_TRUE(Has(summary, "\"erase\": 1")) << summary;  // answered the first time
  EXPECT_TRUE(Has(ReadFile(log), "the receive buffer is full, the oldest")) << "the noise did not fill the buffer";
}

// The port is named by a link that another device takes over during the
// run (an adapter pulled and another plugged in, a reused by-id link): the
// run never writes to a device it did not start on.
class CliRunRenamedPort : public CliRun, public ::testing::WithParamInterface<bool> {};

TEST_P(CliRunRenamedPort, NeverWritesToTheDeviceThatTookTheName) {
  const bool firstVanishes = GetParam();
  const std::string first = startSim({"--no-app"});  // a long address scan: the change falls inside it
  TSimProcess other;
  std::string error;
  const std::string second = other.Start({"--no-app", "--json", (dir / "other.json").string()}, error, VORNSIM_PATH);
  ASSERT_FALSE(second.empty()) << error;
  const fs::path link = dir / "ttyVORN";
  fs::create_symlink(first, link);
  const TRun run = cliActing({"--port", link.string(), "--package", smallPackage(), "--yes", "--time-scale", "10"},
                             "Identyfikacja", [&](pid_t) {
                               fs::remove(link);
                               fs::create_symlink(second, link);
                               if (firstVanishes) sim.Stop();
                             });
  other.Stop();
  EXPECT_EQ(run.exit, 1) << run.out << run.err;
  EXPECT_TRUE(Has(run.err, firstVanishes ? "Adapter został odłączony lub port zniknął"
                                         : "Nazwa portu prowadzi teraz do innego urządzenia"))
      << run.err;
  if (firstVanishes) {
    EXPECT_LT(run.seconds, 3.0);  // not the scan's 7.5 s (75 s unscaled)
  }
  EXPECT_TRUE(Has(ReadFile(dir / "other.json"), "\"frames\": {\n  }")) << ReadFile(dir / "other.json");
}

INSTANTIATE_TEST_SUITE_P(Renamed, CliRunRenamedPort, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return std::string(p.param ? "FirstVanishes" : "FirstStays");
                         });

// Every error end says why on standard error, in the operator's language,
// with --quiet too: which step, what was awaited, what came instead and how
// many sends were made; the log keeps its own account.
TEST_F(CliRun, EachErrorEndSaysWhy) {
  const struct {
    const char* name;
    std::vector<std::string> simArgs;
    const char* timeScale;
    std::vector<const char*> said;  // on standard error, in Polish
    const char* logged;             // the log's account
  } cases[] = {
      {"silent line",
       {"--no-module"},
       "20",
       {"Żaden moduł nie odpowiedział pod żadnym adresem (0 do 15): ani jego program, ani jego boot loader",
        "Wskazówka: Sprawdź przewód do modułu"},
       "no module answered at any address (0 to 15), neither its program nor its boot loader"},
      {"another boot loader",
       {"--loader-byte", "85"},
       "5",
       {"Boot loader modułu ma bajt wersji 85 zamiast 84", "nic nie wyczyszczono"},
       "the boot loader's version byte is 85, not 84: this program does not write that boot loader"},
      {"every record refused",
       {"--wrong-answer", "ones", "--wrong-answer-every", "1"},
       "20",
       {"Rekord 1 z ",
        " nie został potwierdzony w ciągu 10 s (wysłań: ", "); zamiast odpowiedzi nadeszło: FF FF FF FF"},
       " sends; came instead: FF FF FF FF"},
      {"erase never confirmed",
       {"--erase-ms", "100000"},
       "40",
       {"Czyszczenie pamięci nie zostało potwierdzone w ciągu 120 s (wysłań: 2); nic nie nadeszło",
        "Wskazówka: Moduł może być teraz bez programu"},
       "the erase was not confirmed within 120 s, after 2 sends; nothing came"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string port = startSim(c.simArgs);
    const std::string log = (dir / "log.txt").string();
    const TRun run = cli(
        {"--port", port, "--package", smallPackage(), "--yes", "--quiet", "--time-scale", c.timeScale, "--log", log});
    EXPECT_EQ(run.exit, 1) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    for (const char* part : c.said) EXPECT_TRUE(Has(run.err, part)) << run.err;
    EXPECT_TRUE(Has(ReadFile(log), c.logged)) << ReadFile(log);
    sim.Stop();
  }
}

TEST_F(CliRun, RefusedPackageSendsNothing) {
  std::string bytes = ReadFile(smallPackage());
  bytes.resize(bytes.size() - 1);  // cut inside the last record
  const std::string damaged = (dir / "damaged.bin").string();
  std::ofstream(damaged, std::ios::binary) << bytes;
  const std::string port = startSim({});
  const TRun run = cli({"--port", port, "--package", damaged, "--yes"});
  EXPECT_EQ(run.exit, 5);
  EXPECT_TRUE(Has(run.err, "Wskazany plik nie jest prawidłowym plikiem")) << run.err;
  EXPECT_TRUE(Has(simSummary(), "\"frames\": {\n  }"));
}

TEST_F(CliRun, CtrlCBreaksOffTheRun) {
  const std::string port = startSim({"--erase-ms", "60000"});
  const TRun run = cli({"--port", port, "--yes"}, "Czyszczenie pamięci");
  EXPECT_EQ(run.exit, 3) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "Przerwano ! Czyszczenie pamięci")) << run.out;
  EXPECT_LT(run.seconds, 15.0);
  EXPECT_FALSE(Has(simSummary(), "\"record\""));
}

TEST_F(CliRun, UsageAndPortErrors) {
  const std::string port = startSim({});
  // Each usage error names its problem on standard error, then the hint.
  const struct {
    std::vector<std::string> args;
    const char* problem;
  } usage[] = {
      {{}, "no port: give --port DEVICE (or --demo)"},
      {{"--porr", "x"}, "unknown option --porr"},
      {{"--port"}, "--port needs a value"},
      {{"--port", "x", "--yes", "--no"}, "--yes and --no cannot be given together"},
      {{"--port", "x", "--demo"}, "--demo and --port cannot be given together"},
      {{"--demo", "--time-scale", "10"}, "--demo keeps its own pace: --time-scale goes with --fast-demo"},
      {{"--port", port, "--port", port, "--yes"}, "--port given more than once"},
      {{"--port", port, "--time-scale", "0"}, "--time-scale takes a whole number from 1 to 999"},
      // A faster clock would cut a real module's erase short, however the
      // real port is named.
      {{"--port", "/dev/ttyS0", "--time-scale", "10"}, "--time-scale is for a simulated module only"},
      {{"--port", "/dev/pts/../ttyS0", "--time-scale", "10"}, "--time-scale is for a simulated module only"},
      {{"--port", "COM1", "--time-scale", "2", "--yes"}, "--time-scale is for a simulated module only"},
  };
  for (const auto& c : usage) {
    const TRun run = cli(c.args);
    EXPECT_EQ(run.exit, 64) << c.problem;
    EXPECT_TRUE(Has(run.err, c.problem)) << run.err;
    EXPECT_TRUE(Has(run.err, "Try 'vornflash-cli --help'")) << run.err;
  }
  const TRun missing = cli({"--port", "/dev/vorn-no-such-port", "--yes"});
  EXPECT_EQ(missing.exit, 4);
  // In the operator's language, the system's words and the advice that fits.
  EXPECT_TRUE(
      Has(missing.err,
          "vornflash-cli: nie można otworzyć portu /dev/vorn-no-such-port: system: „No such file or directory”\n"
          "Wskazówka: Nie ma takiego portu: sprawdź, czy adapter jest podłączony, i wybierz port z listy.\n"))
      << missing.err;
  EXPECT_EQ(cli({"--port", "x", "--package", (dir / "nothing.bin").string()}).exit, 5);
  EXPECT_TRUE(Has(simSummary(), "\"frames\": {\n  }"));
}

// A usage fault is told in the system's language, by the same row in each:
// a Polish technician reads Polish, a script on an English system reads the
// texts it always read.
TEST_F(CliRun, UsageFaultsSpeakTheSystemsLanguage) {
  const struct {
    std::string program, args, pl, en;
  } cases[] = {
      {program, "--porr x", "vornflash-cli: nieznana opcja --porr", "vornflash-cli: unknown option --porr"},
      {program, "--yes --port", "--port wymaga wartości", "--port needs a value"},
      {program, "--yes", "brak portu: podaj --port DEVICE (albo --demo)", "no port: give --port DEVICE (or --demo)"},
      {program, "--port x --package a --package b", "--package podano więcej niż raz",
       "--package given more than once"},
      {program, "--port x --repeat --count 0", "--count przyjmuje liczbę całkowitą modułów od 1, a nie „0”",
       "--count takes a whole number of modules from 1, not \"0\""},
      {program, "--port COM1 --port ttyS0 --yes", "--port COM1 i ttyS0 prowadzą do tego samego urządzenia",
       "--port COM1 and ttyS0 reach the same device"},
      {VORNPACK_PATH, "build --bogus 1", "vornpack: build: nieznana opcja --bogus",
       "vornpack: build: unknown option --bogus"},
  };
  const std::string err = (dir / "err.txt").string();
  for (const auto& c : cases) {
    const std::string name = fs::path(c.program).filename().string();
    for (const auto& [locale, said, more] : {std::tuple{"pl_PL.UTF-8", c.pl, "Więcej: " + name + " --help"},
                                             {"C.UTF-8", c.en, "Try '" + name + " --help'"}}) {
      const int status = std::system(
          ("LANGUAGE= LC_ALL=" + std::string(locale) + " '" + c.program + "' " + c.args + " >/dev/null 2>'" + err + "'")
              .c_str());
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 64) << c.args << " " << locale;
      EXPECT_TRUE(Has(ReadFile(err), said)) << locale << ": " << ReadFile(err);
      EXPECT_TRUE(Has(ReadFile(err), more)) << locale << ": " << ReadFile(err);
    }
  }
}

// Where the log cannot go is known before anything is sent: not after the
// module was programmed, and never over the package being written.
TEST_F(CliRun, ALogThatCannotBeWrittenIsRefusedBeforeAnythingIsSent) {
  const std::string pkg = smallPackage();
  fs::create_hard_link(pkg, dir / "same-package.bin");
  fs::create_directories(dir / "folder");
  const std::string port = startSim({});
  const std::string packageBefore = ReadFile(pkg);
  const struct {
    std::string log;
    const char* problem;
  } cases[] = {
      {pkg, "to plik pakietu"},
      {(dir / "same-package.bin").string(), "to plik pakietu"},  // the same file by another name
      {(dir / "folder").string(), "to folder, a nie plik"},
      {port, "nie jest zwykłym plikiem"},
      {(dir / "no-such-folder" / "log.txt").string(), "nie może być zapisany: system: „No such file or directory”"},
  };
  for (const auto& c : cases) {
    const TRun run = cli({"--port", port, "--package", pkg, "--yes", "--time-scale", "5", "--log", c.log});
    EXPECT_EQ(run.exit, 64) << c.log;
    EXPECT_TRUE(Has(run.err, c.log) && Has(run.err, c.problem)) << run.err;
  }
  EXPECT_EQ(ReadFile(pkg), packageBefore);
  EXPECT_TRUE(Has(simSummary(), "\"frames\": {\n  }"));
}

// A program started with its standard streams closed must not hand their
// numbers to the port: its progress lines would go down the line.
TEST_F(CliRun, ClosedStandardStreamsSendNothingDownTheLine) {
  const std::string pkg = smallPackage(2000, 100);
  const std::string port = startSim({"--expect-package", pkg});
  const std::string log = (dir / "log.txt").string();
  const std::string script = (dir / "closed.sh").string();
  std::ofstream(script) << "exec >&- 2>&- '" << VORNFLASH_CLI_PATH << "' --port " << port << " --package '" << pkg
                        << "' --yes --time-scale 4 --log '" << log << "'\n";
  const int status = std::system(("bash " + script).c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string summary = simSummary();
  EXPECT_TRUE(Has(summary, "\"image_equals_package\": true")) << summary;
  EXPECT_TRUE(Has(summary, "\"skipped_bytes\": 0,")) << summary;
  EXPECT_TRUE(Has(ReadFile(log), "resetBootVornIWejscieWAppli()"));
}

// Ctrl-C while only the restart's answer is awaited: the module holds its
// whole program, and the operator is told so.
TEST_F(CliRun, ABreakWhileTheRestartIsAwaitedSaysTheProgramIsWritten) {
  const std::string pkg = smallPackage(2000, 100);
  const std::string port = startSim({"--silent-restart", "--expect-package", pkg});
  const TRun run = cli({"--port", port, "--package", pkg, "--yes"}, "Zapis programu wykonano 100%");
  EXPECT_EQ(run.exit, 3) << run.out << run.err;
  EXPECT_TRUE(
      Has(run.out, "Przerwano po zapisaniu całego programu: ponowne uruchomienie modułu nie zostało potwierdzone."))
      << run.out;
  EXPECT_FALSE(Has(run.out, "Przerwano !")) << run.out;
  EXPECT_TRUE(Has(simSummary(), "\"image_equals_package\": true"));
}

// A module that answers some records wrongly, or twice, or late: the
// command line reports the module programmed only when it holds the whole
// image, and it does program the whole image.
struct TFaultyModule {
  const char* name;
  std::vector<std::string> simArgs;
  std::vector<std::string> cliArgs;
  int recordData;
  std::size_t imageBytes;
  const char* notInSummary;  // proof that the fault happened
  friend void PrintTo(const TFaultyModule& m, std::ostream* os) { *os << m.name; }
};

class CliRunFaultyModule : public CliRun, public ::testing::WithParamInterface<TFaultyModule> {};

TEST_P(CliRunFaultyModule, ExitsZeroOnlyWithTheWholeImageWritten) {
  const TFaultyModule& m = GetParam();
  TBytes image(m.imageBytes);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 13 + 5);
  // Keys of many records: some neighbours share an acknowledgement byte.
  const std::string pkg = writePackage(BuildPackage({"1.07", "1767225600", "4", 0, m.recordData, 7}, image));
  std::vector<std::string> simArgs = m.simArgs;
  simArgs.insert(simArgs.end(), {"--expect-package", pkg});
  const std::string port = startSim(simArgs);
  std::vector<std::string> args{"--port", port, "--package", pkg, "--yes"};
  args.insert(args.end(), m.cliArgs.begin(), m.cliArgs.end());
  const TRun run = cli(args);
  const std::string summary = simSummary();
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_TRUE(Has(summary, "\"image_equals_package\": true")) << summary;
  EXPECT_FALSE(Has(summary, m.notInSummary)) << summary;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CliRunFaultyModule,
    ::testing::Values(
        TFaultyModule{"DoubledAcknowledgement",
                      {"--double-ack-ms", "8"},
                      {"--time-scale", "4"},
                      10,
                      1500,
                      "\"doubled_answers\": 0"},
        TFaultyModule{"AllOnes", {"--wrong-answer", "ones"}, {"--time-scale", "4"}, 50, 1500, "\"wrong_answers\": 0"},
        TFaultyModule{"OtherAddress",
                      {"--wrong-answer", "other-address"},
                      {"--time-scale", "4"},
                      50,
                      1500,
                      "\"wrong_answers\": 0"},
        TFaultyModule{"OtherKey",
                      {"--wrong-answer", "other-key", "--wrong-answer-every", "2"},
                      {"--time-scale", "4"},
                      50,
                      1500,
                      "\"wrong_answers\": 0"},
        TFaultyModule{"PreviousAcknowledgement",
                      {"--wrong-answer", "previous"},
                      {"--time-scale", "4"},
                      50,
                      1500,
                      "\"wrong_answers\": 0"},
        // Every other record answered with a near copy of its own answer:
        // a high bit of the byte that carries its key lost.
        TFaultyModule{"NearCopyOfTheAnswer",
                      {"--wrong-answer", "near", "--wrong-answer-every", "2"},
                      {"--time-scale", "4"},
                      50,
                      1500,
                      "\"wrong_answers\": 0"},
        TFaultyModule{"RandomBytes",
                      {"--wrong-answer", "random", "--wrong-answer-every", "2"},
                      {"--time-scale", "4"},
                      50,
                      1500,
                      "\"wrong_answers\": 0"},
        // Each freeze outlasts two resends of a 1-byte record; the copies
        // then come off the line one after another, as do their answers.
        TFaultyModule{"FrozenMidWrite",
                      {"--line-rate", "--freeze-every", "10", "--freeze-ms", "600"},
                      {"--time-scale", "4"},
                      1,
                      60,
                      "\"duplicates\": 0"}),
    [](const ::testing::TestParamInfo<TFaultyModule>& p) { return std::string(p.param.name); });

// Whatever becomes of the program's output, a run that has begun is not
// ended by it: a closed pipe costs nothing, a hang-up only before the erase.
TEST_F(CliRun, AClosedPipeDoesNotStopTheRun) {
  const std::string pkg = smallPackage(3000, 50);
  const std::string port = startSim({"--expect-package", pkg});
  const std::string log = (dir / "log.txt").string();
  const std::string script = (dir / "pipe.sh").string();
  std::ofstream(script) << "'" << VORNFLASH_CLI_PATH << "' --port " << port << " --package '" << pkg
                        << "' --yes --time-scale 4 --log '" << log << "' | head -n 3 >/dev/null\n"
                        << "exit ${PIPESTATUS[0]}\n";
  const int status = std::system(("bash " + script).c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(Has(simSummary(), "\"image_equals_package\": true"));
  EXPECT_TRUE(Has(ReadFile(log), "resetBootVornIWejscieWAppli()"));
}

TEST_F(CliRun, AHangUpAfterTheEraseBeganLetsTheRunFinish) {
  const std::string pkg = smallPackage(3000, 50);
  const std::string port = startSim({"--expect-package", pkg, "--erase-ms", "500"});
  const std::string log = (dir / "log.txt").string();
  const TRun run = cli({"--port", port, "--package", pkg, "--yes", "--time-scale", "4", "--log", log},
                       "Czyszczenie pamięci", SIGHUP);
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_TRUE(Has(simSummary(), "\"image_equals_package\": true"));
  EXPECT_TRUE(Has(ReadFile(log), "resetBootVornIWejscieWAppli()"));
}

TEST_F(CliRun, AHangUpBeforeTheEraseBreaksOff) {
  const std::string port = startSim({"--no-app"});  // a long address scan: the hang-up falls inside it
  const TRun run = cli({"--port", port, "--package", smallPackage(), "--yes"}, "Identyfikacja", SIGHUP);
  EXPECT_EQ(run.exit, 3) << run.out << run.err;
  EXPECT_LT(run.seconds, 15.0);
  EXPECT_FALSE(Has(simSummary(), "\"erase\""));
}

// Ctrl-C leaves in the report what the break left on the module: before the
// erase nothing changed; after it the module has no program until it is
// programmed again; while only the restart is awaited it has all of it.
TEST_F(CliRun, ABrokenOffRunSaysInItsReportWhatItLeftOnTheModule) {
  const std::string pkg = smallPackage(3000, 50);
  const std::string report = (dir / "runs.jsonl").string();
  const struct {
    const char* when;
    std::vector<std::string> simArgs;
    const char* reason;  // null: none
  } cases[] = {
      {"Identyfikacja", {"--no-app"}, nullptr},
      {"Czyszczenie pamięci", {"--erase-ms", "5000"}, "after the erase had begun: the module has no program now"},
      {"Zapis programu wykonano", {"--line-rate"}, "after the erase had begun: the module has no program now"},
      {"Zapis programu wykonano 100%", {"--silent-restart"}, "the whole program was written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    fs::remove(report);
    const std::string port = startSim(c.simArgs);
    const TRun run = cli({"--port", port, "--package", pkg, "--yes", "--report", report}, c.when);
    EXPECT_EQ(run.exit, 3) << run.out << run.err;
    sim.Stop();
    const nlohmann::json line = nlohmann::json::parse(ReadFile(report));
    EXPECT_EQ(line["result"], "broken off");
    if (c.reason == nullptr) {
      EXPECT_TRUE(line["reason"].is_null()) << line["reason"];
    } else {
      EXPECT_TRUE(line["reason"].is_string() && Has(line["reason"].get<std::string>(), c.reason)) << line["reason"];
    }
    // The technician reads it too, with what to do next: a module left
    // without a program is told on the console, not only in the report.
    const bool noProgram = c.reason != nullptr && Has(c.reason, "no program now");
    EXPECT_EQ(Has(run.err, "moduł nie ma teraz programu; uruchom programowanie jeszcze raz"), noProgram) << run.err;
  }
}

TEST_F(CliRun, RefusalsSayWhy) {
  TBytes image(100, 0x11);
  const TBytes whole = BuildPackage({"1.07", "1767225600", "4", 0, 50, 1}, image);
  const struct {
    std::string package;
    std::string pl, en;
  } cases[] = {
      {writePackage(TBytes(whole.begin(), whole.begin() + 60 + 59), "boundary.bin"),
       "pakiet odrzucony: pakiet kończy się na rekordzie 0 (od bajtu 60), który nie jest oznaczony jako ostatni",
       "the package is refused: the package ends after record 0 at offset 60, which is not marked as the last record"},
      {writePackage(TBytes(whole.begin(), whole.begin() + 60), "header.bin"),
       "pakiet odrzucony: pakiet nie zawiera rekordów", "the package is refused: the package holds no records"},
      {writePackage(BuildPackage({"1.07", "1767225600", "7", 0, 50, 1}, image), "type7.bin"),
       "pakiet jest dla urządzenia typu „7”, a ten program zapisuje typ 4",
       "the package is for device type \"7\"; this program writes device type 4"},
      {(dir / "no-such.bin").string(), "pakiet odrzucony: system: „No such file or directory”",
       "the package is refused: system: \"No such file or directory\""},
      {dir.string(), "pakiet odrzucony: „" + dir.string() + "” nie jest plikiem",
       "the package is refused: \"" + dir.string() + "\" is no file"},
  };
  const std::string port = startSim({});
  for (const auto& c : cases) {
    for (const auto& [language, reason] : {std::pair{"pl", c.pl}, {"en", c.en}}) {
      const TRun run = cli({"--port", port, "--package", c.package, "--yes", "--lang", language});
      EXPECT_EQ(run.exit, 5) << c.package;
      EXPECT_TRUE(Has(run.err, reason)) << run.err;
    }
  }
  const std::string huge = writePackage(whole, "huge.bin");
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(64) << 30), 0);
  const TRun run = cli({"--port", port, "--package", huge, "--yes"});
  EXPECT_EQ(run.exit, 5);
  EXPECT_TRUE(Has(run.err, "plik ma 68719476736 B, więcej, niż może mieć pakiet")) << run.err;
  EXPECT_LT(run.seconds, 5.0);
  EXPECT_TRUE(Has(simSummary(), "\"frames\": {\n  }"));
}

TEST_F(CliRun, HelpAndVersionOnStandardOutput) {
  for (const char* flag : {"--help", "-h"}) {
    const TRun help = cli({flag});
    EXPECT_EQ(help.exit, 0);
    EXPECT_TRUE(Has(help.out, "vornflash-cli --port DEVICE")) << help.out;
    EXPECT_TRUE(help.err.empty()) << help.err;
  }
  const TRun version = cli({"--version"});
  EXPECT_EQ(version.exit, 0);
  EXPECT_EQ(version.out, std::string("vornflash-cli ") + VORN_VERSION + " (pakiet wbudowany 1.05)\n");
  EXPECT_EQ(cli({"--version", "--lang", "en"}).out,
            std::string("vornflash-cli ") + VORN_VERSION + " (built-in package 1.05)\n");
  for (const std::string tool : {VORNSIM_PATH, VORNPACK_PATH}) {
    const std::string name = fs::path(tool).filename().string();
    const std::string out = (dir / "out.txt").string();
    EXPECT_EQ(std::system(("'" + tool + "' --help >'" + out + "'").c_str()), 0) << name;
    EXPECT_TRUE(Has(ReadFile(out), "usage")) << name;
    EXPECT_EQ(std::system(("'" + tool + "' --version >'" + out + "'").c_str()), 0) << name;
    EXPECT_EQ(ReadFile(out).rfind(name + " " + VORN_VERSION, 0), 0u) << ReadFile(out);
  }
}

// vornpack info says whether a package's stamp is a date the programs can
// show, and warns of one that is not, without refusing the package.
TEST_F(CliRun, VornpackTellsWhetherTheStampIsADate) {
  const TBytes image(300, 0x5A);
  const struct {
    const char* stamp;
    bool date;
    const char* shown;
  } cases[] = {
      {"1767225600", true, "1767225600 (2026-01-01 00:00:00 UTC)"},
      {"253402300799", true, "(9999-12-31 23:59:59 UTC)"},
      {"253402300800", false, "(after the year 9999)"},
      {"soon", false, "soon (not a number of seconds)"},
  };
  for (const auto& c : cases) {
    const std::string package = writePackage(BuildPackage({"1.07", c.stamp, "4", 0, 100, 1}, image));
    const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
    EXPECT_EQ(std::system(("'" + std::string(VORNPACK_PATH) + "' --lang en info '" + package + "' >'" + out + "' 2>'" +
                           err + "'")
                              .c_str()),
              0)
        << c.stamp;
    EXPECT_TRUE(Has(ReadFile(out), c.shown)) << ReadFile(out);
    EXPECT_TRUE(Has(ReadFile(out), std::string("stamp is a date:    ") + (c.date ? "ok" : "FAILED"))) << ReadFile(out);
    EXPECT_EQ(Has(ReadFile(err), "is no date the programs can show"), !c.date) << ReadFile(err);
  }
}

// Finding the module only: what it runs, and not one frame to its boot
// loader; a module with no program is reported so, and not erased.
TEST_F(CliRun, IdentifyLooksWithoutWriting) {
  {
    const std::string port = startSim({"--version", "1.0.4", "--date", "2025-03-09"});
    const TRun run = cli({"--identify", "--port", port});
    EXPECT_EQ(run.exit, 0) << run.err;
    // The values start in one column in each language.
    EXPECT_TRUE(Has(run.out, "wersja:          1.04\ndata:            09.03.2025\ntyp urządzenia:  4\n")) << run.out;
    const TRun english = cli({"--identify", "--port", port, "--lang", "en"});
    EXPECT_TRUE(Has(english.out, "version:         1.04\ndate:            09.03.2025\ndevice type:     4\n"))
        << english.out;
    const std::string summary = simSummary();  // one question a run
    EXPECT_TRUE(Has(summary, "\"frames\": {\n    \"identify\": 2\n  }")) << summary;
  }
  {
    const std::string port = startSim({"--no-app", "--address", "3"});
    const TRun run = cli({"--identify", "--port", port, "--time-scale", "20"});
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "adres:           3\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "moduł odpowiada tylko swoim boot loaderem")) << run.out;
    const std::string summary = simSummary();
    EXPECT_FALSE(Has(summary, "\"erase\"")) << summary;
    EXPECT_FALSE(Has(summary, "\"version\"")) << summary;
  }
  {
    const std::string port = startSim({"--no-module"});
    const TRun run = cli({"--identify", "--port", port, "--time-scale", "20", "--quiet", "--lang", "en"});
    EXPECT_EQ(run.exit, 1);
    // English where it is asked for.
    EXPECT_TRUE(Has(run.err, "No module answered at any address")) << run.err;
    EXPECT_TRUE(Has(run.err, "Hint: Check the cable to the module")) << run.err;
  }
  {
    // A program of another device type is told as what it is, and its
    // running program gets no boot loader frame.
    const std::string port = startSim({"--devtype", "5", "--address", "2", "--version", "3.1.0"});
    const std::string report = (dir / "report.jsonl").string();
    const TRun run = cli({"--identify", "--port", port, "--time-scale", "20", "--report", report});
    EXPECT_EQ(run.exit, 1) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "adres:           2\nwersja:          3.10\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "typ urządzenia:  5 (inne urządzenie: nie zapisano)\n")) << run.out;
    EXPECT_TRUE(Has(run.err, "Pod adresem 2 odpowiedziało urządzenie typu 5; pakiet jest dla typu 4")) << run.err;
    EXPECT_FALSE(Has(run.err, "Żaden moduł")) << run.err;
    const nlohmann::json line = nlohmann::json::parse(ReadFile(report));
    EXPECT_EQ(line["other_devices"], nlohmann::json::parse(R"([{"address":2,"device_type":5,"version":"3.10"}])"));
    const nlohmann::json summary = nlohmann::json::parse(simSummary());
    ASSERT_EQ(summary["frames"].size(), 1u) << summary.dump();  // identification frames alone
    EXPECT_GE(summary["frames"].value("identify", 0), 16) << summary.dump();
  }
}

// A programming run that finds only a program of another device type says
// so when it ends, instead of that nothing answered.
TEST_F(CliRun, AnotherDeviceTypeIsNamedInTheReason) {
  const std::string port = startSim({"--devtype", "5"});
  const TRun run = cli({"--port", port, "--yes", "--time-scale", "20"});
  EXPECT_EQ(run.exit, 1) << run.out << run.err;
  EXPECT_TRUE(Has(run.err, "Pod adresem 0 odpowiedziało urządzenie typu 5; pakiet jest dla typu 4")) << run.err;
  EXPECT_FALSE(Has(simSummary(), "\"erase\"")) << run.err;
}

// Every run that got past its arguments leaves one JSON line in the report,
// whatever its end: what was written where, and how it ended.
TEST_F(CliRun, EachRunLeavesItsReportLine) {
  const std::string pkg = smallPackage(2000, 100);
  const std::string report = (dir / "runs.jsonl").string();
  const std::string sha = Sha256Of(pkg);
  ASSERT_EQ(sha.size(), 64u);
  struct TCase {
    const char* result;
    int exit;
    std::vector<std::string> simArgs;
    std::vector<std::string> cliArgs;
  };
  const TCase cases[] = {
      {"programmed", 0, {"--expect-package", pkg}, {"--yes"}},
      {"declined", 2, {"--version", "1.0.8"}, {"--no"}},
      {"error", 1, {"--die-after-records", "3"}, {"--yes"}},
      {"error", 5, {}, {"--yes", "--expect-sha256", std::string(64, '0')}},
  };
  for (const TCase& c : cases) {
    const std::string port = startSim(c.simArgs);
    std::vector<std::string> args{"--port", port, "--package", pkg, "--report", report, "--time-scale", "5"};
    args.insert(args.end(), c.cliArgs.begin(), c.cliArgs.end());
    EXPECT_EQ(cli(args).exit, c.exit) << c.result;
    sim.Stop();
  }
  EXPECT_EQ(cli({"--port", "/dev/vorn-no-such-port", "--package", pkg, "--report", report}).exit, 4);

  std::istringstream lines(ReadFile(report));
  std::vector<nlohmann::json> runs;
  for (std::string line; std::getline(lines, line);) runs.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(runs.size(), std::size(cases) + 1);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const nlohmann::json& r = runs[i];
    const int exit = i < std::size(cases) ? cases[i].exit : 4;
    SCOPED_TRACE(r.dump());
    EXPECT_EQ(r["exit_code"], exit);
    EXPECT_EQ(r["result"], i < std::size(cases) ? cases[i].result : "error");
    EXPECT_EQ(r["package"]["sha256"], sha);
    EXPECT_EQ(r["package"]["file"], pkg);
    EXPECT_EQ(r["reason"].is_null(), exit == 0 || exit == 2);
    EXPECT_EQ(r["start"].get<std::string>().size(), 25u);  // 2026-12-14T17:05:09+01:00
    EXPECT_LE(r["start"], r["end"]);
  }
  EXPECT_EQ(runs[0]["records_written"], runs[0]["package"]["records"]);
  EXPECT_EQ(runs[0]["module"]["version"], "1.04");
  EXPECT_EQ(runs[1]["module"]["version"], "1.08");
  EXPECT_EQ(runs[2]["reason"], "the adapter was pulled or the port vanished");
  EXPECT_EQ(runs[2]["failing_step"]["code"], 24);
  EXPECT_EQ(runs[2]["records_written"], 2);  // the third was stored, never acknowledged
  EXPECT_TRUE(Has(runs[3]["reason"], "not the expected 0000")) << runs[3]["reason"];
  EXPECT_TRUE(runs[3]["module"].is_null());
}

// A package with another fingerprint is refused before a frame is sent.
TEST_F(CliRun, AnUnexpectedFingerprintSendsNothing) {
  const std::string pkg = smallPackage();
  const std::string sha = Sha256Of(pkg);
  const std::string port = startSim({});
  const std::string wrong = std::string(63, 'a') + "b";
  const TRun run = cli({"--port", port, "--package", pkg, "--yes", "--expect-sha256", wrong});
  EXPECT_EQ(run.exit, 5);
  EXPECT_TRUE(Has(run.err, "SHA-256 pakietu to " + sha + ", a nie oczekiwane " + wrong)) << run.err;
  EXPECT_TRUE(Has(simSummary(), "\"frames\": {\n  }"));
  // The right one, in capitals as some tools print it, is taken.
  std::string upper = sha;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string again = startSim({"--version", "1.0.8"});
  EXPECT_EQ(cli({"--port", again, "--package", pkg, "--no", "--expect-sha256", upper}).exit, 2);
}

// The demo needs no port and no other program: the module is simulated
// inside the command line.
TEST_F(CliRun, TheDemoProgramsItsSimulatedModule) {
  const TRun run = cli({"--fast-demo", "--yes", "--time-scale", "10"});
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "Zapis programu wykonano 100%")) << run.out;
  // How it ended, then the two manual steps, last.
  const std::size_t result = run.out.find("Wynik: zaprogramowano (rekordów: ");
  ASSERT_NE(result, std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\n", result),
            run.out.size() - std::string("\nPodłącz przewód KRT do modułu\nWyjdź z trybu serwisowego w centrali "
                                         "alarmowej\n")
                                 .size())
      << run.out;
}

// The demonstration as a watcher sees it: a real run's 80 s and more in
// about 20, erase and writing alike, at the pace of the line; the tests use
// --fast-demo.
TEST_F(CliRun, TheDemoShowsARunAtAWatchersPace) {
  const TRun run = cli({"--demo", "--yes", "--quiet"});
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_GE(run.seconds, 15.0);
  EXPECT_LE(run.seconds, 30.0);
}

// --lang en words the steps, the question and its answer in English; the
// technical lines stay as they are.
TEST_F(CliRun, TheDemoInEnglish) {
  const TRun run = cli({"--lang", "en", "--fast-demo", "--yes", "--time-scale", "10"});
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  for (const char* english :
       {"VORN ethernet module program v.1.05", "Identifying the device 1.04 ", "Current program version 1.04 ",
        "Program the device?", "Yes (--yes)", "Erasing the memory", "Program written 100%", "Result: programmed (",
        "Plug the KRT cable back into the module", "Leave service mode on the alarm control panel"})
    EXPECT_TRUE(Has(run.out, english)) << english << "\n" << run.out;
  for (const char* polish : {"Identyfikacja", "Zapis programu", "Czy przeprowadzić", "Tak (--yes)"})
    EXPECT_FALSE(Has(run.out, polish)) << polish << "\n" << run.out;
}

namespace {

// minisign itself, as a maker runs it (scripts/deps.sh tests installs it).
void Minisign(const std::string& args) {
  ASSERT_EQ(std::system(("minisign " + args + " >/dev/null 2>&1 </dev/null").c_str()), 0) << "minisign " << args;
}

// The key id minisign prints on the first line of a public key file (it
// leaves out leading zeros; the programs print all 16 digits).
std::string KeyIdOf(const fs::path& pub) {
  const std::string text = ReadFile(pub);
  const std::string first = text.substr(0, text.find('\n'));
  const std::string id = first.substr(first.rfind(' ') + 1);
  return std::string(16 - std::min<std::size_t>(id.size(), 16), '0') + id;
}

// The file with the byte at `at` changed.
void ChangeByte(const fs::path& file, std::size_t at) {
  std::string bytes = ReadFile(file);
  bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Another base64 digit in place of the one at `at`: the line still reads,
// what it carries differs.
void ChangeBase64Digit(const fs::path& file, std::size_t at) {
  std::string bytes = ReadFile(file);
  bytes[at] = bytes[at] == 'A' ? 'B' : 'A';
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

// A maker's key and signatures made by minisign itself; the run writes
// only what a trusted key signed, and a refusal sends nothing.
TEST_F(CliRun, SignedPackagesAreWrittenOnlyWhenATrustedKeyMadeThem) {
  const std::string pkg = smallPackage();
  const fs::path maker = dir / "maker", stranger = dir / "stranger";
  Minisign("-G -W -p " + maker.string() + ".pub -s " + maker.string() + ".key");
  Minisign("-G -W -p " + stranger.string() + ".pub -s " + stranger.string() + ".key");
  Minisign("-S -s " + maker.string() + ".key -m " + pkg + " -t 'maker build 7'");
  Minisign("-S -l -s " + maker.string() + ".key -m " + pkg + " -x " + pkg + ".legacy -t 'maker legacy'");
  const std::string id = KeyIdOf(maker.string() + ".pub"), strangerId = KeyIdOf(stranger.string() + ".pub");
  ASSERT_EQ(id.size(), 16u);
  // Variants of the package and its signature, each beside its own copy.
  const auto copy = [&](const std::string& name, const std::string& signature) {
    const fs::path p = dir / name;
    fs::copy_file(pkg, p, fs::copy_options::overwrite_existing);
    fs::copy_file(signature, p.string() + ".minisig", fs::copy_options::overwrite_existing);
    return p;
  };
  const fs::path changed = copy("changed.bin", pkg + ".minisig");
  ChangeByte(changed, ReadFile(changed).size() - 2);
  const fs::path badSig = copy("badsig.bin", pkg + ".minisig");
  ChangeBase64Digit(badSig.string() + ".minisig", ReadFile(badSig.string() + ".minisig").find('\n') + 20);
  const fs::path badComment = copy("badcomment.bin", pkg + ".minisig");
  ChangeByte(badComment.string() + ".minisig", ReadFile(badComment.string() + ".minisig").find("build 7"));
  const std::string another =
      writePackage(BuildPackage({"1.07", "1767225600", "4", 0x2000, 100, 43}, TBytes(2500, 9)), "another.bin");
  Minisign("-S -s " + maker.string() + ".key -m " + another);
  const fs::path foreign = copy("foreign.bin", another + ".minisig");

  struct TCase {
    const char* name;
    std::string package;
    std::vector<std::string> extra;
    int exit;
    std::string said;  // on standard output (written) or standard error (refused)
    bool verified = false;
  };
  const std::string key = maker.string() + ".pub";
  const std::vector<TCase> cases = {
      {"prehashed",
       pkg,
       {"--trusted-key", key},
       0,
       "podpis sprawdzony: klucz " + id + ", zaufany komentarz „maker build 7”",
       true},
      {"legacy",
       pkg,
       {"--trusted-key", key, "--signature", pkg + ".legacy"},
       0,
       "zaufany komentarz „maker legacy”",
       true},
      {"no key: told, not checked", pkg, {}, 0, "podpis nie sprawdzony: brak zaufanego klucza (klucz " + id + ")"},
      // The package's own checks may find the change first (signature_test
      // checks bytes that pass them): refused either way, nothing sent.
      {"package changed by one byte", changed.string(), {"--trusted-key", key}, 5, "pakiet odrzucony"},
      {"signature changed", badSig.string(), {"--trusted-key", key}, 5, "Pakiet nie jest podpisany"},
      {"trusted comment changed",
       badComment.string(),
       {"--trusted-key", key},
       5,
       "zaufany komentarz podpisu nie jest tym, który podpisał klucz " + id},
      {"signature of another file", foreign.string(), {"--trusted-key", key}, 5, "nie pasuje do pakietu"},
      {"another maker's key",
       pkg,
       {"--trusted-key", stranger.string() + ".pub"},
       5,
       "podpisany kluczem " + id + ", który nie jest zaufany (zaufane klucze: " + strangerId + ")"},
      {"no signature", pkg, {"--trusted-key", key, "--signature", (dir / "none.minisig").string()}, 5, "brak podpisu"},
      {"allowed unsigned",
       badComment.string(),
       {"--trusted-key", key, "--allow-unsigned"},
       0,
       "PODPIS NIE SPRAWDZONY, zapis mimo to (--allow-unsigned)"},
  };
  for (const TCase& c : cases) {
    const std::string port = startSim({});
    const fs::path report = dir / "report.jsonl";
    fs::remove(report);
    std::vector<std::string> args{"--port",       port, "--package", c.package,      "--yes",
                                  "--time-scale", "5",  "--report",  report.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const TRun run = cli(args);
    EXPECT_EQ(run.exit, c.exit) << c.name << "\n" << run.out << run.err;
    EXPECT_TRUE(Has(c.exit == 0 ? run.out : run.err, c.said)) << c.name << "\n" << run.out << run.err;
    const std::string summary = simSummary();
    if (c.exit == 5) {
      EXPECT_TRUE(Has(summary, "\"frames\": {\n  }")) << c.name << summary;
    }
    const auto line = nlohmann::json::parse(ReadFile(report));
    if (Has(c.name, "changed by one byte")) continue;
    EXPECT_EQ(line["signature"]["verified"], c.verified) << c.name << line.dump();
    EXPECT_EQ(line["signature"]["allowed_unsigned"], Has(c.name, "allowed")) << c.name;
    EXPECT_EQ(line["signature"]["key_id"], Has(c.name, "no signature") ? nlohmann::json(nullptr) : nlohmann::json(id))
        << c.name << line.dump();
  }
}

// trusted-keys/ beside the program is trusted without a word on the command line.
TEST_F(CliRun, AKeyBesideTheProgramIsTrusted) {
  const std::string pkg = smallPackage();
  const fs::path maker = dir / "maker";
  Minisign("-G -W -p " + maker.string() + ".pub -s " + maker.string() + ".key");
  fs::create_directories(dir / "bin" / "trusted-keys");
  fs::copy_file(VORNFLASH_CLI_PATH, dir / "bin" / "vornflash-cli");
  fs::copy_file(maker.string() + ".pub", dir / "bin" / "trusted-keys" / "maker.pub");
  program = (dir / "bin" / "vornflash-cli").string();
  {
    const std::string port = startSim({});
    const TRun run = cli({"--port", port, "--package", pkg, "--yes"});
    EXPECT_EQ(run.exit, 5) << run.out << run.err;
    EXPECT_TRUE(Has(run.err, "brak podpisu " + pkg + ".minisig (zaufane klucze: " + KeyIdOf(maker.string() + ".pub")))
        << run.err;
    EXPECT_TRUE(Has(simSummary(), "\"frames\": {\n  }"));
  }
  Minisign("-S -s " + maker.string() + ".key -m " + pkg);
  const std::string port = startSim({});
  const TRun run = cli({"--port", port, "--package", pkg, "--yes", "--time-scale", "5"});
  EXPECT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_TRUE(Has(run.out, "podpis sprawdzony")) << run.out;
}

// What a hostile or careless hand can do around a trusted key: every case
// refused (or shown harmless) before a frame is sent, the maker's files
// left as they were.
TEST_F(CliRun, TrustedKeysCannotBeBypassedCrashedOrOverwritten) {
  const std::string pkg = smallPackage();
  const fs::path maker = dir / "maker";
  Minisign("-G -W -p " + maker.string() + ".pub -s " + maker.string() + ".key");
  Minisign("-S -s " + maker.string() + ".key -m " + pkg);
  const std::string key = maker.string() + ".pub", signature = pkg + ".minisig";
  const std::string keyBefore = ReadFile(key), signatureBefore = ReadFile(signature);
  // The maker's key id with 32 bytes that are no point of the curve.
  std::string damaged = keyBefore;
  const std::size_t line = damaged.find('\n') + 1;
  for (std::size_t i = line + 14; i < line + 56; ++i) damaged[i] = 'A';
  std::ofstream(dir / "damaged.pub", std::ios::binary) << damaged;
  const std::string port = startSim({});
  const struct {
    const char* name;
    std::vector<std::string> args;
    int exit;
    const char* said;
  } cases[] = {
      {"an empty package name", {"--package", ""}, 64, "--package needs a file name"},
      {"two packages", {"--package", pkg, "--package", pkg}, 64, "--package given more than once"},
      {"two logs", {"--log", (dir / "a").string(), "--log", (dir / "b").string()}, 64, "--log given more than once"},
      {"two reports",
       {"--report", (dir / "a").string(), "--report", (dir / "b").string()},
       64,
       "--report given more than once"},
      {"an empty language", {"--lang", ""}, 64, "--lang takes"},
      {"the log over the signature",
       {"--package", pkg, "--trusted-key", key, "--log", signature},
       64,
       "to plik, który program czyta"},
      {"the report over the key",
       {"--package", pkg, "--trusted-key", key, "--report", key},
       64,
       "to plik, który program czyta"},
      {"a damaged key", {"--package", pkg, "--trusted-key", (dir / "damaged.pub").string()}, 5, "damaged.pub"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--port", port, "--yes"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TRun run = cli(args);
    EXPECT_EQ(run.exit, c.exit) << c.name << ": " << run.err;
    EXPECT_TRUE(Has(run.err, c.said)) << c.name << ": " << run.err;
  }
  EXPECT_EQ(ReadFile(key), keyBefore);
  EXPECT_EQ(ReadFile(signature), signatureBefore);
  EXPECT_TRUE(Has(simSummary(), "\"frames\": {\n  }"));
}

// A signature file's bytes never steer the terminal: written all the same
// under --allow-unsigned, every line still says it was not verified.
TEST_F(CliRun, AFilesControlBytesAreShownNotObeyed) {
  const std::string pkg = smallPackage();
  const fs::path maker = dir / "maker";
  Minisign("-G -W -p " + maker.string() + ".pub -s " + maker.string() + ".key");
  std::ofstream(pkg + ".minisig", std::ios::binary)
      << "untrusted comment: x\n\x1b[2K\x1b[1G\rforged\ntrusted comment: t\nAAAA\n";
  const std::string port = startSim({});
  const std::string log = (dir / "log.txt").string();
  const TRun run = cli({"--port", port, "--package", pkg, "--yes", "--time-scale", "5", "--trusted-key",
                        maker.string() + ".pub", "--allow-unsigned", "--log", log});
  EXPECT_EQ(run.exit, 0) << run.err;
  for (const std::string& text : {run.out, run.err, ReadFile(log)}) {
    EXPECT_FALSE(Has(text, "\x1b[2K")) << text;
    EXPECT_FALSE(Has(text, "\rforged")) << text;
  }
  EXPECT_TRUE(Has(run.out + run.err, "\\x1B[2K\\x1B[1G\\x0Dforged")) << run.out << run.err;
}

// Root passes the exclusive open: a second program on a port one already
// works is refused by the lock on the device, and nothing reaches the module.
TEST_F(CliRun, ASecondProgramOnAPortInUseIsRefused) {
  const std::string port = startSim({});
  TComm64 first;
  first.setDeviceName(port);
  ASSERT_TRUE(first.Open());
  const TRun run = cli({"--port", port, "--yes", "--lang", "en"});
  EXPECT_EQ(run.exit, 4) << run.err;
  EXPECT_TRUE(Has(run.err, "Another program has the port open")) << run.err;
  first.Close();
  EXPECT_TRUE(Has(simSummary(), "\"frames\": {\n  }"));
}
