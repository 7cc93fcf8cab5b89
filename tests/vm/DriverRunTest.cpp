#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "Guest.h"

namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The running case's name as a folder's: a parameter's row after a dash.
std::string CaseFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test->name();
  for (char& c : name)
    if (c == '/') c = '-';
  return name;
}

// One guest a case, its results in a folder named after the case.
class RealDrivers : public ::testing::Test {
 protected:
  RealDrivers() : guest(fs::path(VM_RESULTS_DIR) / CaseFolder()) {}

  // The package built into the programs, as a file the simulators compare
  // their memory with.
  std::string builtin() {
    const std::string path = (guest.results() / "builtin.bin").string();
    EXPECT_EQ(std::system((TBuilt::Pack() + " export-builtin " + path + " >/dev/null").c_str()), 0);
    return path;
  }

  // What a run in the guest printed, for a failure's message.
  std::string said(const std::string& name) { return guest.file(name + ".out") + guest.file(name + ".err"); }

  // The run's report line.
  nlohmann::json report(const std::string& name) {
    auto line = nlohmann::json::parse(guest.file(name + ".json"), nullptr, false);
    if (!line.is_discarded()) return line;
    ADD_FAILURE() << "no report of " << name << ": " << said(name);
    return nlohmann::json::object();
  }

  TGuest guest;
};

}  // namespace

// Started within the guest's first seconds, when the tick counter is still
// far below the erase's resend interval: the erase goes out as soon as the
// boot loader has answered, and the module holds the package.
TEST_F(RealDrivers, ARunRightAfterTheBootThroughTheUart) {
  const std::string package = builtin();
  guest.uart({"--expect-package", package});
  guest.boot("uptime_ms >started\nvornflash run --port /dev/ttyS1 --yes --report run.json");
  ASSERT_EQ(guest.finish(), 0) << guest.file("case.out");
  EXPECT_LT(std::stoi(guest.file("started")), 20000) << "the run did not start right after the boot";
  EXPECT_EQ(guest.file("run.rc"), "0\n") << said("run");
  const auto sim = guest.simSummary("uart");
  EXPECT_EQ(sim["image_equals_package"], true) << sim.dump();
  EXPECT_EQ(sim["wrong_line_setting"], 0) << sim.dump();
  EXPECT_EQ(sim["frames"]["erase"], 1) << sim.dump();
  EXPECT_EQ(sim["restarts"], 1) << sim.dump();
  ASSERT_TRUE(sim.contains("erase_after_version_ms")) << sim.dump();
  EXPECT_LT(sim["erase_after_version_ms"], 3000) << sim.dump();
  EXPECT_TRUE(Has(guest.file("run.out"), "Wynik: zaprogramowano")) << said("run");
  const auto r = report("run");
  EXPECT_EQ(r["result"], "programmed") << r.dump();
  EXPECT_EQ(r["port"], "/dev/ttyS1") << r.dump();
  std::printf("boot %.2f s, run started at %d ms, erase %d ms after the version answer\n", guest.bootSeconds(),
              std::stoi(guest.file("started")), sim["erase_after_version_ms"].get<int>());
}

// An FTDI adapter whose latency timer starts at 16 ms, as a real FT232's
// does: the port asks its driver for the low-latency mode, which holds the
// timer at 1 ms while the port is open, and gives the driver its flags back
// at the close, which puts the timer back at 16. Nothing is said to the
// technician, and the log says what was done. The adapter writes about as
// fast as the UART: the adapter's lines, each question about them a USB
// transfer, are not asked on the way of every answer.
TEST_F(RealDrivers, AnAdapterRunsAtLowLatencyWhileOpenAndGetsItsTimerBack) {
  const std::string package = builtin();
  guest.uart({"--expect-package", package});
  guest.adapter("us0", {"--expect-package", package});
  guest.boot(R"(wait_for_device /dev/ttyUSB0 || exit 1
vornflash uart --port /dev/ttyS1 --yes --report uart.json
latency_timer ttyUSB0 16 >latency.before
vornflash run --port /dev/ttyUSB0 --yes --log run.log --report run.json &
# While the run writes its records the port stays open: the timer then, as
# the driver has it, taken between two looks that find the run writing.
until [ -e run.rc ]; do
  if grep -q "Zapis programu wykonano" run.out; then
    now=$(latency_timer ttyUSB0)
    grep -q "Wynik:" run.out || echo "$now" >>latency.during
  fi
  sleep 0.05
done
latency_timer ttyUSB0 >latency.after)");
  ASSERT_EQ(guest.finish(), 0) << guest.file("case.out");
  EXPECT_EQ(guest.file("uart.rc"), "0\n") << said("uart");
  EXPECT_EQ(guest.file("run.rc"), "0\n") << said("run");
  EXPECT_EQ(guest.file("latency.before"), "16\n");
  const std::string during = guest.file("latency.during");
  EXPECT_FALSE(during.empty());
  EXPECT_EQ(during.find_first_not_of("1\n"), std::string::npos) << during;
  EXPECT_EQ(guest.file("latency.after"), "16\n");
  EXPECT_FALSE(Has(guest.file("run.err"), "Wskazówka")) << said("run");
  EXPECT_TRUE(Has(guest.file("run.log"), "Port ttyUSB0: USB adapter (ftdi_sio"))
      << guest.file("run.log").substr(0, 600);
  EXPECT_TRUE(Has(guest.file("run.log"), "latency timer 1 ms (low-latency mode asked for)"))
      << guest.file("run.log").substr(0, 600);
  EXPECT_EQ(guest.simSummary("us0")["image_equals_package"], true);
  EXPECT_EQ(guest.simSummary("uart")["image_equals_package"], true);
  const double uart = report("uart")["seconds"], adapter = report("run")["seconds"];
  EXPECT_LT(adapter, 1.5 * uart) << "through the UART " << uart << " s, through the adapter " << adapter << " s";
  std::printf("the package through the UART in %.1f s, through the adapter in %.1f s\n", uart, adapter);
}

// An adapter pulled out during a run: a real USB disconnect. The run ends
// at once in an error that says why and what became of the module, the
// report says so too, and nothing more reaches the module.
struct TPulled {
  const char* name;
  std::vector<std::string> simArgs;
  const char* pullWhen;  // what the run has printed when the adapter goes
  int failingStep;
};

void PrintTo(const TPulled& c, std::ostream* os) { *os << c.name; }

class AdapterPulled : public ::testing::WithParamInterface<TPulled>, public RealDrivers {};

TEST_P(AdapterPulled, EndsTheRunAtOnceSayingWhyAndWhatBecameOfTheModule) {
  const TPulled& c = GetParam();
  std::vector<std::string> simArgs{"--expect-package", builtin()};
  simArgs.insert(simArgs.end(), c.simArgs.begin(), c.simArgs.end());
  guest.adapter("us0", simArgs);
  guest.boot(R"(wait_for_device /dev/ttyUSB0 || exit 1
latency_timer ttyUSB0 16 >/dev/null
vornflash run --port /dev/ttyUSB0 --yes --report run.json)");
  ASSERT_TRUE(guest.waitFor("run.out", c.pullWhen)) << said("run");
  const auto pulled = std::chrono::steady_clock::now();
  guest.pull("us0");
  ASSERT_TRUE(guest.waitForFile("run.rc", std::chrono::seconds(20))) << said("run");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - pulled).count();
  EXPECT_LT(seconds, 3.0) << said("run");
  ASSERT_EQ(guest.finish(), 0) << guest.file("case.out");
  EXPECT_EQ(guest.file("run.rc"), "1\n") << said("run");
  const std::string err = guest.file("run.err");
  EXPECT_TRUE(Has(err, "Adapter został odłączony lub port zniknął")) << said("run");
  EXPECT_TRUE(Has(err, "moduł, którego czyszczenie się zaczęło, do tego czasu nie ma programu")) << said("run");
  EXPECT_TRUE(Has(guest.file("run.out"), "Wynik: błąd, moduł nie został zaprogramowany")) << said("run");
  const auto r = report("run");
  EXPECT_EQ(r["result"], "error") << r.dump();
  EXPECT_EQ(r["reason"], "the adapter was pulled or the port vanished") << r.dump();
  EXPECT_EQ(r["failing_step"]["code"], c.failingStep) << r.dump();
  const auto sim = guest.simSummary("us0");
  EXPECT_EQ(sim["image_equals_package"], false) << sim.dump();
  EXPECT_EQ(sim["restarts"], 0) << sim.dump();
  std::printf("pulled %s: the run ended %.2f s later\n", c.name, seconds);
}

INSTANTIATE_TEST_SUITE_P(RealDrivers, AdapterPulled,
                         ::testing::Values(TPulled{"WhileWriting", {}, "Zapis programu wykonano 30%", 24},
                                           TPulled{
                                               "WhileErasing", {"--erase-ms", "60000"}, "Czyszczenie pamięci\n", 18}),
                         [](const auto& row) { return std::string(row.param.name); });

// A module that goes silent in the middle of the writing, on the UART: the
// record waits its limit and the run ends in an error that says so. The
// limit passes on the guest's own clock (the programs speed their clock up
// for a simulated port only): the one wait of the suite, 10 s.
TEST_F(RealDrivers, AModuleFallingSilentOnTheUartEndsTheRunAtTheRecordsLimit) {
  guest.uart({"--expect-package", builtin(), "--die-after-records", "300"});
  guest.boot("vornflash run --port /dev/ttyS1 --yes --report run.json");
  ASSERT_EQ(guest.finish(), 0) << guest.file("case.out");
  EXPECT_EQ(guest.file("run.rc"), "1\n") << said("run");
  const auto r = report("run");
  EXPECT_EQ(r["result"], "error") << r.dump();
  EXPECT_EQ(r["failing_step"]["code"], 24) << r.dump();
  EXPECT_EQ(r["records_written"], 299) << r.dump();  // the 300th was taken, its answer never came
  EXPECT_TRUE(Has(r["reason"].get<std::string>(), "within 10 s")) << r.dump();
  EXPECT_TRUE(Has(guest.file("run.err"), "w ciągu 10 s")) << said("run");
  const auto sim = guest.simSummary("uart");
  EXPECT_EQ(sim["records_accepted"], 300) << sim.dump();
}

// Two modules at once, one behind the UART and one behind an adapter.
TEST_F(RealDrivers, TwoPortsAtOnceOnTheUartAndAnAdapter) {
  const std::string package = builtin();
  guest.uart({"--expect-package", package});
  guest.adapter("us0", {"--expect-package", package});
  guest.boot(R"(wait_for_device /dev/ttyUSB0 || exit 1
vornflash run --port /dev/ttyS1 --port /dev/ttyUSB0 --yes --report run.json)");
  ASSERT_EQ(guest.finish(), 0) << guest.file("case.out");
  EXPECT_EQ(guest.file("run.rc"), "0\n") << said("run");
  for (const char* port : {"uart", "us0"}) {
    const auto sim = guest.simSummary(port);
    EXPECT_EQ(sim["image_equals_package"], true) << port << sim.dump();
    EXPECT_EQ(sim["wrong_line_setting"], 0) << port << sim.dump();
    EXPECT_EQ(sim["restarts"], 1) << port << sim.dump();
  }
}

// What a real UART and a real adapter have that a pseudo-terminal has not,
// tried by the port itself in the guest (GuestSerialTest.cpp): modem lines
// and input counters that answer, an exclusive open, a close that lets the
// written bytes out and returns. Then a second program on a port a run
// holds is refused and told why, and the run goes on.
TEST_F(RealDrivers, RealPortsAnswerTheirLinesRefuseASecondProgramAndCloseAtOnce) {
  const std::string package = builtin();
  guest.uart({"--expect-package", package, "--erase-ms", "5000"});
  guest.adapter("us0", {});
  guest.boot(R"(wait_for_device /dev/ttyUSB0 || exit 1
for port in ttyS1 ttyUSB0; do
  export VORN_PORT=/dev/$port
  as_user "$VORN_GUEST_TEST" >port-$port.out 2>&1
  echo $? >port-$port.rc
done
vornflash first --port /dev/ttyS1 --yes &
i=0
until grep -q "Czyszczenie pamięci" first.out 2>/dev/null || [ $i -gt 600 ]; do i=$((i + 1)); sleep 0.05; done
vornflash second --port /dev/ttyS1 --identify
wait)");
  ASSERT_EQ(guest.finish(), 0) << guest.file("case.out");
  for (const char* port : {"ttyS1", "ttyUSB0"}) {
    const std::string name = std::string("port-") + port;
    const std::string out = guest.file(name + ".out");
    EXPECT_EQ(guest.file(name + ".rc"), "0\n") << out;
    const std::size_t close = out.find("close after");
    if (close != std::string::npos)
      std::printf("%s: %s", port, out.substr(close, out.find('\n', close) - close + 1).c_str());
  }
  EXPECT_EQ(guest.file("second.rc"), "4\n") << said("second");
  EXPECT_TRUE(Has(guest.file("second.err"), "Port jest zajęty przez inny program")) << said("second");
  EXPECT_EQ(guest.file("first.rc"), "0\n") << said("first");
  // Every question the closes followed reached the module: 200 from the
  // close's case, 1 from the lines' case, 1 from the run on the UART.
  const auto uart = guest.simSummary("uart");
  EXPECT_EQ(uart["frames"]["identify"], 202) << uart.dump();
  EXPECT_EQ(uart["image_equals_package"], true) << uart.dump();
  const auto adapter = guest.simSummary("us0");
  EXPECT_EQ(adapter["frames"]["identify"], 201) << adapter.dump();
}

// A service bench on an adapter: after the first module the technician
// pulls the adapter out and plugs in another one with the next module. The
// bench finds that module on the new device and writes it; each module is
// written once.
TEST_F(RealDrivers, ABenchGoesOnWithTheNextModuleOnAnAdapterPluggedInAgain) {
  const std::string package = builtin();
  guest.adapter("us0", {"--expect-package", package, "--modules", "1", "--stay-ms", "600000"});
  guest.adapter("us1", {"--expect-package", package, "--modules", "1"}, false);
  guest.boot(R"(wait_for_device /dev/ttyUSB0 || exit 1
vornflash bench --port /dev/ttyUSB0 --repeat --count 2 --yes --report bench.json)");
  ASSERT_TRUE(guest.waitFor("bench.out", "moduł 1 ")) << said("bench");
  guest.pull("us0");
  ASSERT_TRUE(guest.waitFor("bench.out", "Stanowisko na /dev/ttyUSB0: adapter odłączony, czekam na jego podłączenie"))
      << said("bench");
  guest.plug("us1");
  ASSERT_EQ(guest.finish(), 0) << guest.file("case.out");
  EXPECT_EQ(guest.file("bench.rc"), "0\n") << said("bench");
  EXPECT_TRUE(Has(guest.file("bench.out"), "zaprogramowane: 2, nieudane: 0")) << said("bench");
  for (const char* adapter : {"us0", "us1"}) {
    const auto sim = guest.simSummary(adapter);
    ASSERT_EQ(sim["modules"].size(), 1u) << adapter << sim.dump();
    const auto& module = sim["modules"][0];
    EXPECT_EQ(module["image_equals_package"], true) << adapter << sim.dump();
    EXPECT_EQ(module["restarts"], 1) << adapter << sim.dump();
    EXPECT_EQ(module["frames"]["erase"], 1) << adapter << sim.dump();
  }
}
