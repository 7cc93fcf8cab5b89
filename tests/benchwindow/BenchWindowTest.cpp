// The service bench's window against simulated modules behind simulated
// USB adapters, under a real window manager (tests/ui/openbox.sh): what each
// tile shows is read from its widgets.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "Files.h"
#include "JsonLines.h"
#include "Language.h"
#include "PackageBuilder.h"
#include "PtyRelay.h"
#include "SimProcess.h"
#include "BenchReport.h"
#include "TBenchWindow.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::ReadFile;
using testsupport::TPtyRelay;

bool WaitFor(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

bool Has(const QString& text, const QString& part) { return text.contains(part); }

using testsupport::JsonLines;

void WritePackage(const fs::path& path, std::size_t imageBytes) {
  TBytes image(imageBytes);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 11 + 5);
  const TBytes bytes = BuildPackage({"1.07", "1767225600", "4", 0x2000, 100, 42}, image);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A module's line with the adapter in front of it, as the by-id link names it.
struct TBenchPlace {
  std::unique_ptr<TSimProcess> sim;
  std::string line;
  std::unique_ptr<TPtyRelay> adapter;
  std::string link;
};

class BenchWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(serial / "by-id");
    package = (dir / "pkg.bin").string();
    WritePackage(package, 3000);
    report = (dir / "bench.jsonl").string();
  }
  void TearDown() override {
    window.reset();
    places.clear();
  }

  // A simulated module (its summary in sim<N>.json) behind an adapter of
  // its own named usb-VORN_Bench_Adapter_<N>.
  TBenchPlace& place(std::vector<std::string> args, const std::string& pkg = {}) {
    const std::size_t n = places.size() + 1;
    args.insert(args.end(), {"--expect-package", pkg.empty() ? package : pkg, "--json",
                             (dir / ("sim" + std::to_string(n) + ".json")).string()});
    TBenchPlace p;
    p.sim = std::make_unique<TSimProcess>();
    std::string error;
    p.line = p.sim->Start(args, error, VORNSIM_PATH);
    EXPECT_FALSE(p.line.empty()) << error;
    p.adapter = std::make_unique<TPtyRelay>(p.line);
    p.adapter->plugIn();
    p.link = (serial / "by-id" / ("usb-VORN_Bench_Adapter_" + std::to_string(n) + "-if00-port0")).string();
    fs::create_symlink(p.adapter->path(), p.link);
    places.push_back(std::move(p));
    return places.back();
  }
  json simSummary(std::size_t n) {
    places[n].sim->Stop();
    return json::parse(ReadFile(dir / ("sim" + std::to_string(n + 1) + ".json")));
  }

  void open(const std::vector<std::string>& ports, bool onlyIfNewer = false, const std::string& pkg = {}) {
    TBenchSettings s;
    s.Program = VORNFLASH_CLI_PATH;
    s.PackageFile = pkg.empty() ? package : pkg;
    s.OnlyIfNewer = onlyIfNewer;
    s.Report = report;
    s.Language = language;
    s.TimeScale = 10;
    s.Naming = {serial.string()};
    window = std::make_unique<TBenchWindow>(s, ports);
    window->showMessage = [this](const QString& text) { messages << text; };
    window->askYesNo = [this](const QString& text) {
      questions << text;
      return answer;
    };
    window->show();
  }
  std::vector<std::string> adapters() const {
    std::vector<std::string> ports;
    for (const TBenchPlace& p : places) ports.push_back(p.adapter->path());
    return ports;
  }

  TBenchTileView& tile(int n) { return *window->Tiles.at(static_cast<std::size_t>(n - 1)); }
  std::string state(int n) { return tile(n).property("state").toString().toStdString(); }
  bool programmed(int n, int count) { return Has(tile(n).Figures->text(), QString("zaprogramowane: %1 ").arg(count)); }
  void clickStartAll() { QTest::mouseClick(window->StartAll, Qt::LeftButton); }
  bool allEnded() { return !window->bench().anyRunning(); }

  const testsupport::TTempFolder folder{"vorn_bench_window"};
  const fs::path dir = folder.path();
  const fs::path serial = dir / "serial";
  std::string package, report, language = "pl";
  std::vector<TBenchPlace> places;
  std::unique_ptr<TBenchWindow> window;
  QStringList messages, questions;
  bool answer = true;
};

}  // namespace

// Four adapters, three modules on each, every one written once and exact;
// the third tile's adapter is pulled out after its first module and plugged
// in again under another name while that module is still on its line: the
// tile says so, keeps its place, leaves that module alone and goes on. The
// report has a line a module, with its tile and its adapter.
TEST_F(BenchWindow, FourAdaptersThreeModulesEachOneAdapterPluggedInAgain) {
  for (int n = 0; n < 4; ++n) place({"--modules", "3", "--stay-ms", "5000", "--away-ms", "800", "--erase-ms", "100"});
  open(adapters());
  ASSERT_EQ(window->Tiles.size(), 4u);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_TRUE(Has(tile(n).Adapter->text(), QString("usb-VORN_Bench_Adapter_%1-if00-port0").arg(n)))
        << tile(n).Adapter->text().toStdString();
    EXPECT_EQ(state(n), "idle");
  }
  clickStartAll();
  ASSERT_TRUE(WaitFor([&] { return programmed(3, 1) && state(3) == "programmed"; }, 60000)) << state(3);
  EXPECT_EQ(tile(3).State->text(), "Zaprogramowano 1.07");
  EXPECT_EQ(tile(3).Versions->text(), "przed: 1.04   po: 1.07");
  TBenchTileView* const third = &tile(3);
  const QRect where = third->geometry();

  // Pulled out while its module stays on the line; plugged in again as
  // another terminal.
  const std::string before = places[2].adapter->path();
  auto again = std::make_unique<TPtyRelay>(places[2].line);
  fs::remove(places[2].link);
  places[2].adapter.reset();
  ASSERT_TRUE(WaitFor([&] { return state(3) == "adapter missing"; }, 20000)) << state(3);
  EXPECT_EQ(tile(3).State->text(), "Brak adaptera");
  EXPECT_TRUE(Has(tile(3).Adapter->text(), "usb-VORN_Bench_Adapter_3")) << tile(3).Adapter->text().toStdString();
  again->plugIn();
  fs::create_symlink(again->path(), places[2].link);
  places[2].adapter = std::move(again);
  const QString now = QString::fromStdString(places[2].adapter->path().substr(5));
  ASSERT_TRUE(WaitFor([&] { return Has(tile(3).Adapter->text(), now) && state(3) != "adapter missing"; }, 20000))
      << tile(3).Adapter->text().toStdString();

  ASSERT_TRUE(
      WaitFor([&] { return programmed(1, 3) && programmed(2, 3) && programmed(3, 3) && programmed(4, 3); }, 150000))
      << tile(1).Figures->text().toStdString() << " | " << tile(2).Figures->text().toStdString() << " | "
      << tile(3).Figures->text().toStdString() << " | " << tile(4).Figures->text().toStdString();
  EXPECT_EQ(&tile(3), third);
  EXPECT_EQ(tile(3).geometry(), where);
  EXPECT_TRUE(Has(window->Totals->text(), "Razem: zaprogramowane: 12   pominięte: 0   nieudane: 0"))
      << window->Totals->text().toStdString();
  EXPECT_TRUE(Has(window->Totals->text(), QString::fromStdString(report)));

  // Nothing is being written: stopping asks nothing.
  QTest::mouseClick(window->StopAll, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return allEnded(); }, 20000));
  EXPECT_TRUE(questions.isEmpty()) << questions.join("|").toStdString();
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(state(n), "stopped");

  for (std::size_t n = 0; n < 4; ++n) {
    const json summary = simSummary(n);
    ASSERT_EQ(summary["modules"].size(), 3u) << n << summary.dump(1);
    for (const json& module : summary["modules"]) {
      EXPECT_EQ(module["image_equals_package"], true) << n << module.dump();
      EXPECT_EQ(module["frames"].value("erase", 0), 1) << n << module.dump();
      EXPECT_EQ(module["restarts"], 1) << n << module.dump();
    }
  }
  std::map<int, int> linesOfTile;
  std::set<std::string> portsOfThird;
  const std::vector<json> lines = JsonLines(ReadFile(report));
  ASSERT_EQ(lines.size(), 12u) << ReadFile(report);
  for (const json& line : lines) {
    const int n = line["tile"];
    ++linesOfTile[n];
    EXPECT_EQ(line["result"], "programmed") << line.dump();
    EXPECT_EQ(line["adapter"], places[static_cast<std::size_t>(n - 1)].link) << line.dump();
    if (n == 3) portsOfThird.insert(line["port"]);
  }
  EXPECT_EQ(linesOfTile, (std::map<int, int>{{1, 3}, {2, 3}, {3, 3}, {4, 3}}));
  EXPECT_EQ(portsOfThird, (std::set<std::string>{before, places[2].adapter->path()}));
  // A log a tile, each module's run in it, the third's from both its runs.
  for (int n = 1; n <= 4; ++n) {
    const std::string log = ReadFile(TileLogPath(report, static_cast<unsigned>(n)));
    std::size_t runs = 0;
    for (std::size_t at = log.find("startProc(): Start process"); at != std::string::npos;
         at = log.find("startProc(): Start process", at + 1))
      ++runs;
    EXPECT_EQ(runs, 3u) << n;
  }
}

// Stop on a tile whose module is being erased asks as Break does in the
// wizard: No and the module is written to its end; Yes and it is broken off,
// the tile saying what that left. A tile that waits stops without a word.
TEST_F(BenchWindow, StopAfterTheEraseAsks) {
  // The simulated bench unplugs a module whose boot loader hears nothing for
  // --stay-ms: it stays longer than its erase lasts.
  place({"--modules", "2", "--stay-ms", "4000", "--away-ms", "300", "--erase-ms", "3000"});
  open(adapters());
  clickStartAll();
  ASSERT_TRUE(WaitFor([&] { return state(1) == "erasing"; }, 30000)) << state(1);
  answer = false;
  QTest::mouseClick(tile(1).Stop, Qt::LeftButton);
  ASSERT_EQ(questions.size(), 1);
  EXPECT_EQ(questions[0],
            QString::fromUtf8("Czy napewno przerwać proces programowania ?\nPrzerwanie programowania spowoduje, że "
                              "urządzenie nie będzie działać !"));
  ASSERT_TRUE(WaitFor([&] { return programmed(1, 1); }, 30000)) << state(1) << tile(1).Detail->text().toStdString();
  ASSERT_TRUE(WaitFor([&] { return state(1) == "erasing"; }, 30000)) << state(1);
  answer = true;
  QTest::mouseClick(tile(1).Stop, Qt::LeftButton);
  EXPECT_EQ(questions.size(), 2);
  ASSERT_TRUE(WaitFor([&] { return allEnded(); }, 30000)) << state(1);
  EXPECT_EQ(state(1), "broken off");
  EXPECT_TRUE(Has(tile(1).Detail->text(), QString::fromUtf8("moduł nie ma teraz programu")))
      << tile(1).Detail->text().toStdString();
  EXPECT_TRUE(Has(tile(1).Figures->text(), "zaprogramowane: 1   pominięte: 0   nieudane: 1 "))
      << tile(1).Figures->text().toStdString();
  const json summary = simSummary(0);
  ASSERT_EQ(summary["modules"].size(), 2u);
  EXPECT_EQ(summary["modules"][0]["image_equals_package"], true);
  EXPECT_EQ(summary["modules"][1]["image_equals_package"], false);
  std::vector<std::string> results;
  for (const json& line : JsonLines(ReadFile(report))) results.push_back(line["result"]);
  EXPECT_EQ(results, (std::vector<std::string>{"programmed", "broken off"}));

  // Started again, it waits; stopped, it asks nothing.
  QTest::mouseClick(tile(1).Start, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return state(1) == "waiting"; }, 10000)) << state(1);
  QTest::mouseClick(tile(1).Stop, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return allEnded(); }, 10000));
  EXPECT_EQ(state(1), "stopped");
  EXPECT_EQ(questions.size(), 2);
}

// Closing while a tile erases asks; No keeps the window, Yes closes it once
// that module is written, and no other module is begun.
TEST_F(BenchWindow, ClosingWhileATileWritesFinishesItsModuleFirst) {
  place({"--modules", "2", "--stay-ms", "4000", "--away-ms", "200", "--erase-ms", "3000"});
  place({"--no-module"});
  open(adapters());
  clickStartAll();
  ASSERT_TRUE(WaitFor([&] { return state(1) == "erasing" && state(2) == "waiting"; }, 30000)) << state(1);
  answer = false;
  window->close();
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].startsWith(QString::fromUtf8("Moduły są programowane.")));
  EXPECT_TRUE(window->isVisible());
  answer = true;
  window->close();
  EXPECT_EQ(questions.size(), 2);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(Has(window->Totals->text(), QString::fromUtf8("Zamykanie")));
  ASSERT_TRUE(WaitFor([&] { return !window->isVisible(); }, 30000)) << state(1);
  EXPECT_TRUE(allEnded());
  const json summary = simSummary(0);
  ASSERT_GE(summary["modules"].size(), 1u);
  EXPECT_EQ(summary["modules"][0]["image_equals_package"], true);
  for (std::size_t m = 1; m < summary["modules"].size(); ++m)
    EXPECT_EQ(summary["modules"][m]["frames"].value("erase", 0), 0) << summary.dump(1);
  const std::vector<json> lines = JsonLines(ReadFile(report));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["result"], "programmed");

  // Waiting tiles alone: the window closes at once, without a question.
  open({places[1].adapter->path()});
  clickStartAll();
  ASSERT_TRUE(WaitFor([&] { return state(1) == "waiting"; }, 10000));
  window->close();
  ASSERT_TRUE(WaitFor([&] { return !window->isVisible(); }, 10000));
  EXPECT_EQ(questions.size(), 2);
}

// A tile that fails never stops another; it turns red and says why, and
// counts its failures.
TEST_F(BenchWindow, AFailingTileNeverStopsTheOthers) {
  // The next module comes after the bench has stopped waiting for the
  // failed one's program to start (it would answer as that one did).
  place({"--modules", "2", "--stay-ms", "1500", "--away-ms", "2500", "--erase-ms", "100", "--wrong-answer", "ones",
         "--wrong-answer-every", "1"});
  place({"--modules", "2", "--stay-ms", "1500", "--away-ms", "300", "--erase-ms", "100"});
  open(adapters());
  clickStartAll();
  ASSERT_TRUE(WaitFor([&] { return Has(tile(1).Figures->text(), "nieudane: 2 ") && programmed(2, 2); }, 90000))
      << tile(1).Figures->text().toStdString() << " | " << tile(2).Figures->text().toStdString();
  EXPECT_EQ(tile(1).palette().color(QPalette::Window), TileColour(TTileState::Failed));
  EXPECT_FALSE(tile(1).Detail->text().isEmpty());
  EXPECT_TRUE(window->bench().running(0));
  EXPECT_EQ(tile(2).palette().color(QPalette::Window), TileColour(TTileState::Programmed));
  EXPECT_TRUE(Has(window->Totals->text(), "zaprogramowane: 2   pominięte: 0   nieudane: 2 "))
      << window->Totals->text().toStdString();
}

// The operator's choices before a start: a port gets a tile only when it
// opens as the wizard's port step tests it, and never a second for one
// device; the package is shown with its version, date, SHA-256 and
// signature state, and one that is refused starts nothing.
TEST_F(BenchWindow, PortsAndPackageAreCheckedBeforeAnythingStarts) {
  const std::string first = place({}).adapter->path();
  const std::string second = place({}).adapter->path();
  open({first});
  ASSERT_EQ(window->Tiles.size(), 1u);
  const fs::path alias = dir / "alias";
  fs::create_symlink(first, alias);
  const auto row = [&](const std::string& port) { return window->addPortRow(port); };
  QListWidgetItem* gone = row((dir / "ttyUSB7").string());
  gone->setCheckState(Qt::Checked);
  EXPECT_EQ(gone->checkState(), Qt::Unchecked);
  EXPECT_TRUE(Has(gone->text(), QString::fromUtf8("nie można otworzyć"))) << gone->text().toStdString();
  QListWidgetItem* twice = row(alias.string());
  twice->setCheckState(Qt::Checked);
  EXPECT_EQ(twice->checkState(), Qt::Unchecked);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], QString::fromStdString(alias.string() + " prowadzi do adaptera kafelka 1"));
  QListWidgetItem* another = row(second);
  another->setCheckState(Qt::Checked);
  ASSERT_EQ(window->Tiles.size(), 2u);
  EXPECT_TRUE(Has(tile(2).Adapter->text(), "usb-VORN_Bench_Adapter_2"));
  another->setCheckState(Qt::Unchecked);
  EXPECT_EQ(window->Tiles.size(), 1u);

  const TPackage& p = *window->bench().package().Package;
  EXPECT_TRUE(
      Has(window->Package->text(), QString::fromStdString(package + ": wersja 1.07 z 01.01.2026, SHA-256 " + p.Sha256)))
      << window->Package->text().toStdString();
  EXPECT_TRUE(Has(window->Package->text(), "bez podpisu")) << window->Package->text().toStdString();
  EXPECT_TRUE(window->StartAll->isEnabled());
  const std::string damaged = (dir / "damaged.bin").string();
  std::ofstream(damaged) << "no package";
  window->choosePackageFile(damaged);
  EXPECT_TRUE(Has(window->Package->text(), "Pakiet odrzucony")) << window->Package->text().toStdString();
  EXPECT_FALSE(window->StartAll->isEnabled());
  window->chooseBuiltinPackage();
  EXPECT_TRUE(Has(window->Package->text(), "pakiet wbudowany: wersja ")) << window->Package->text().toStdString();
  EXPECT_TRUE(window->StartAll->isEnabled());
}

// In English the tiles speak English, and so do their runs.
TEST_F(BenchWindow, TilesSpeakTheWindowsLanguage) {
  ASSERT_TRUE(InstallLanguage("en"));
  language = "en";
  place({"--modules", "1", "--stay-ms", "1500", "--away-ms", "300", "--erase-ms", "100", "--wrong-answer", "ones",
         "--wrong-answer-every", "1"});
  open(adapters());
  EXPECT_EQ(tile(1).State->text(), "Not started");
  clickStartAll();
  ASSERT_TRUE(WaitFor([&] { return state(1) == "failed"; }, 60000)) << state(1);
  EXPECT_EQ(tile(1).State->text(), "Programming failed");
  // The run's own words: the reason and the hint, in English.
  EXPECT_TRUE(Has(tile(1).Detail->text(), "Hint: ")) << tile(1).Detail->text().toStdString();
  EXPECT_TRUE(Has(window->Totals->text(), "Total: programmed: 0   skipped: 0   failed: 1 "))
      << window->Totals->text().toStdString();
  window.reset();
  InstallLanguage("pl");
}
