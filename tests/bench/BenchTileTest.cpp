// A tile as its run's events make it, and what a bench counts.
#include <gtest/gtest.h>

#include "BenchEvent.h"
#include "BenchFigures.h"
#include "BenchOptions.h"
#include "BenchReport.h"
#include "BenchTile.h"
#include "Language.h"

#include <sstream>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace std::chrono_literals;

// Puts the mark in front of the JSON, since ParseBenchEvent refuses a line without it. A line that
// doesn't parse is reported with its text and gives a default event, so the test goes on to its
// other checks instead of reading an empty optional.
TBenchEvent Parsed(const std::string& json) {
  const auto event = ParseBenchEvent(std::string(1, kEventMark) + json);
  EXPECT_TRUE(event.has_value()) << json;
  return event.value_or(TBenchEvent{});
}

}  // namespace

// Lines as the command line's bench writes them (cli/BenchEvents.cpp); a
// line without the mark, or not JSON, is none.
TEST(BenchEvent, ReadsTheLinesTheBenchWrites) {
  // The two raw literals join into one line of JSON. Here "module" is a number and lands in
  // Module; in a "handled" event the same key holds a string or null and lands in Handled.
  const TBenchEvent done =
      Parsed(R"({"after":"1.07","before":"1.04","event":"done","hint":"h","module":2,"reason":"r","result":"error",)"
             R"("seconds":12.5,"text":"t"})");
  EXPECT_EQ(done.Kind, TBenchEvent::TKind::Done);
  EXPECT_EQ(done.Module, 2u);
  EXPECT_EQ(done.Result, "error");
  EXPECT_EQ(done.Before, "1.04");
  EXPECT_EQ(done.After, "1.07");
  EXPECT_DOUBLE_EQ(done.Seconds, 12.5);
  EXPECT_EQ(done.Text, "t");
  EXPECT_EQ(done.Hint, "h");
  EXPECT_EQ(Parsed(R"({"event":"handled","module":"3:programmed"})").Handled, "3:programmed");
  EXPECT_EQ(Parsed(R"({"event":"handled","module":null})").Handled, std::nullopt);
  EXPECT_EQ(Parsed(R"({"code":18,"event":"step"})").Code, 18);
  EXPECT_EQ(Parsed(R"({"event":"erasing","limit_ms":120000,"ms":3500})").Ms, 3500u);
  // An event name the parser doesn't know is still an event: it comes back as Other, and Parsed
  // would fail if it were refused.
  EXPECT_EQ(Parsed(R"({"event":"something new"})").Kind, TBenchEvent::TKind::Other);
  // Three ways to be no event: good JSON without the mark, the mark without JSON, and an empty
  // line.
  EXPECT_FALSE(ParseBenchEvent(R"({"event":"waiting"})"));
  EXPECT_FALSE(ParseBenchEvent(std::string(1, kEventMark) + "not json"));
  EXPECT_FALSE(ParseBenchEvent(""));
}

// A module's way through the tile: its states, the share written and the
// time left, whether its erase began, and what the tile counts at its end.
TEST(BenchTile, FollowsAModuleThroughItsRun) {
  TBenchTile tile;
  // The tile is handed its time with each call, so the test needs no sleeps. The base lies 1000 s
  // past the clock's zero, which keeps it apart from a default time point.
  const auto t0 = TBenchTile::TClock::time_point{} + 1000s;
  tile.runStarts();
  EXPECT_EQ(tile.State, TTileState::Waiting);
  const struct {
    const char* event;
    TTileState state;
    bool eraseBegun;
  } steps[] = {
      {R"({"event":"module","module":1,"version":"1.04","address":0})", TTileState::Identifying, false},
      {R"({"event":"step","code":11})", TTileState::Identifying, false},
      {R"({"event":"step","code":12})", TTileState::Asking, false},
      {R"({"event":"step","code":15})", TTileState::Preparing, false},
      {R"({"event":"step","code":17})", TTileState::Preparing, false},
      {R"({"event":"step","code":18})", TTileState::Erasing, true},
      {R"({"event":"erasing","ms":4000,"limit_ms":120000})", TTileState::Erasing, true},
      {R"({"event":"step","code":19})", TTileState::Erasing, true},
      {R"({"event":"step","code":23})", TTileState::Writing, true},
      {R"({"event":"step","code":24})", TTileState::Writing, true},
  };
  // One tile takes all the rows in order, so each row rests on those before it. Codes 11, 17, 19
  // and 24 leave the state as it was, and EraseBegun stays set once code 18 has come. Every row
  // carries t0, so the writing counts as begun at t0.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.event);
    tile.take(Parsed(s.event), t0);
    EXPECT_EQ(tile.State, s.state);
    EXPECT_EQ(tile.EraseBegun, s.eraseBegun);
  }
  EXPECT_EQ(tile.Before, "1.04");
  EXPECT_EQ(tile.EraseMs, 4000u);
  // Ten seconds for 25 percent make 40 s for the whole, of which 30 are left.
  tile.take(Parsed(R"({"event":"percent","percent":25})"), t0 + 10s);
  EXPECT_EQ(tile.Percent, 25);
  // A quarter in ten seconds: thirty to go.
  EXPECT_EQ(tile.secondsLeft(t0 + 10s), 30);
  // Once the module restarts there is no time left to tell, although the last share heard was 25
  // percent.
  tile.take(Parsed(R"({"event":"step","code":27})"), t0 + 40s);
  EXPECT_EQ(tile.State, TTileState::Restarting);
  EXPECT_EQ(tile.secondsLeft(t0 + 40s), std::nullopt);
  tile.take(Parsed(R"({"event":"done","module":1,"result":"programmed","before":"1.04","after":"1.07","seconds":41})"),
            t0 + 41s);
  EXPECT_EQ(tile.State, TTileState::Programmed);
  // The end of the module clears the flag, so an erase that is over doesn't count as one under
  // way.
  EXPECT_FALSE(tile.EraseBegun);
  EXPECT_EQ(tile.After, "1.07");
  EXPECT_EQ(tile.Modules, 1u);
  EXPECT_EQ(tile.Figures.Programmed, 1u);
  // With a single programmed module the median is that module's own 41 seconds.
  EXPECT_EQ(tile.Figures.medianSeconds(), 41.0);
  // The result stays shown until the next module, which is waited for.
  tile.take(Parsed(R"({"event":"waiting"})"), t0 + 45s);
  // Right after runStarts the tile shows Waiting; after a result it keeps the result and only
  // WaitingForNext tells that the run waits.
  EXPECT_EQ(tile.State, TTileState::Programmed);
  EXPECT_TRUE(tile.WaitingForNext);
  EXPECT_EQ(tile.After, "1.07");
  // The next module is what ends the display of the last one: it clears both the waiting flag and
  // the After version.
  tile.take(Parsed(R"({"event":"module","module":2,"version":"1.04"})"), t0 + 50s);
  EXPECT_EQ(tile.State, TTileState::Identifying);
  EXPECT_FALSE(tile.WaitingForNext);
  EXPECT_EQ(tile.After, "");
}

// Each end counts where it belongs; its words stay on the tile.
TEST(BenchTile, CountsEachEndWhereItBelongs) {
  // An error and a break-off differ in the state shown but share the Failed count.
  const struct {
    const char* result;
    TTileState state;
    unsigned programmed, declined, failed;
  } cases[] = {
      {"programmed", TTileState::Programmed, 1, 0, 0},
      {"declined", TTileState::Declined, 0, 1, 0},
      {"error", TTileState::Failed, 0, 0, 1},
      {"broken off", TTileState::Broken, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    // A new tile for each row, so that counts from an earlier row can't add to this one.
    TBenchTile tile;
    tile.take(Parsed(R"({"event":"module","module":1,"version":"1.04"})"), {});
    tile.take(Parsed(std::string(R"({"event":"done","result":")") + c.result +
                     R"(","before":"1.04","after":"1.04","seconds":3,"text":"why","hint":"what to do"})"),
              {});
    EXPECT_EQ(tile.State, c.state);
    EXPECT_EQ(tile.Figures.Programmed, c.programmed);
    EXPECT_EQ(tile.Figures.Declined, c.declined);
    EXPECT_EQ(tile.Figures.Failed, c.failed);
    EXPECT_EQ(tile.Text, "why");
    EXPECT_EQ(tile.Hint, "what to do");
    // Every row reports 3 seconds, but only a programmed module's time enters the median; the
    // other ends leave it empty.
    EXPECT_EQ(tile.Figures.medianSeconds().has_value(), c.programmed == 1);
  }
}

TEST(BenchFigures, MedianOfTheProgrammedModules) {
  // No values give no median, not zero.
  EXPECT_EQ(Median({}), std::nullopt);
  EXPECT_EQ(Median({7}), 7.0);
  // The input needn't be sorted: 9, 1, 5 is taken as 1, 5, 9. An even count takes the mean of the
  // middle two, so 40, 10, 30, 20 gives (20 + 30) / 2 = 25.
  EXPECT_EQ(Median({9, 1, 5}), 5.0);
  EXPECT_EQ(Median({40, 10, 30, 20}), 25.0);
  TBenchFigures a, b;
  a.Programmed = 2;
  a.ProgrammedSeconds = {40, 44};
  a.Failed = 1;
  b.Programmed = 1;
  b.ProgrammedSeconds = {90};
  b.Declined = 3;
  // Adding joins the lists of seconds, not the medians: 40, 44 and 90 have the median 44, while
  // the mean of the two medians, 42 and 90, would be 66.
  a.add(b);
  EXPECT_EQ(a.Programmed, 3u);
  EXPECT_EQ(a.Declined, 3u);
  EXPECT_EQ(a.Failed, 1u);
  EXPECT_EQ(a.medianSeconds(), 44.0);
}

TEST(BenchOptions, ReadsTheCommandLinesOptions) {
  // The faults as an English operator reads them.
  ASSERT_TRUE(InstallLanguage("en"));
  TBenchOptions o;
  // An empty answer means no fault. The options that may repeat, --port and --trusted-key, keep
  // the order given.
  ASSERT_EQ(ParseBenchOptions(
                {"--bench", "--port", "/dev/ttyUSB0", "--port", "/dev/ttyUSB1", "--package", "p.bin", "--only-if-newer",
                 "--trusted-key", "a.pub", "--trusted-key", "b.pub", "--report", "r.jsonl", "--start", "--lang", "en"},
                o),
            "");
  EXPECT_TRUE(o.Bench);
  EXPECT_EQ(o.Ports, (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
  EXPECT_EQ(o.Package, "p.bin");
  EXPECT_TRUE(o.OnlyIfNewer);
  EXPECT_EQ(o.TrustedKeys, (std::vector<std::string>{"a.pub", "b.pub"}));
  EXPECT_EQ(o.Report, "r.jsonl");
  EXPECT_TRUE(o.Start);
  EXPECT_EQ(o.Language, "en");
  // The option is found wherever it stands among the arguments, not only in front.
  EXPECT_TRUE(AsksForBench({"P=x", "--bench"}));
  EXPECT_FALSE(AsksForBench({"P=x", "C=1"}));
  const std::pair<std::vector<std::string>, std::string> wrong[] = {
      {{"--bench", "--port", "a", "--port", "a"}, "--port given more than once with the same device a"},
      {{"--bench", "--yes"}, "unknown option"},
      {{"--bench", "--lang", "xx"}, "--lang takes"},
      {{"--bench", "--time-scale", "0"}, "--time-scale takes a whole number from 1 to 999"},
      {{"--bench", "--report"}, "--report"},
  };
  // Only a part of each message is looked for here; the Polish test below compares whole messages.
  // Each row parses into options of its own, so a port from another row can't count as a repeat.
  for (const auto& [args, problem] : wrong) {
    TBenchOptions ignored;
    EXPECT_NE(ParseBenchOptions(args, ignored).find(problem), std::string::npos) << problem;
  }
}

// A Polish operator reads the bench's faults and usage in Polish, from the
// rows the command line's faults come from.
TEST(BenchOptions, SpeakTheInstalledLanguage) {
  ASSERT_TRUE(InstallLanguage("pl"));
  const std::pair<std::vector<std::string>, std::string> wrong[] = {
      {{"--bench", "--port", "a", "--port", "a"}, "--port podano więcej niż raz z tym samym urządzeniem a"},
      {{"--bench", "--yes"}, "nieznana opcja --yes"},
      {{"--bench", "--lang", "xx"}, "--lang przyjmuje pl|en, a nie „xx”"},
      {{"--bench", "--report"}, "--report wymaga wartości"},
      {{"--bench", "--trusted-key", ""}, "--trusted-key wymaga nazwy pliku"},
  };
  for (const auto& [args, problem] : wrong) {
    TBenchOptions ignored;
    EXPECT_EQ(ParseBenchOptions(args, ignored), problem);
  }
  std::ostringstream usage;
  PrintBenchUsage(usage);
  // Searching backwards from position 0 can match only at the start, so this checks that the usage
  // begins with these words.
  EXPECT_EQ(usage.str().rfind("użycie: vornflash --bench [--port DEVICE]... ", 0), 0u) << usage.str();
  EXPECT_NE(usage.str().find("  --start               uruchamia od razu wszystkie kafelki\n"), std::string::npos)
      << usage.str();
  // The language holds for the whole process until the next install; the same function now prints
  // the other language.
  ASSERT_TRUE(InstallLanguage("en"));
  std::ostringstream english;
  PrintBenchUsage(english);
  EXPECT_NE(english.str().find("  --start               starts every tile at once\n"), std::string::npos)
      << english.str();
}

// The tiles' logs beside the report, and a killed run's line in the
// report's own format.
TEST(BenchReport, LogsBesideTheReportAndALineForARunThatDied) {
  // The report's extension gives way to the tile's suffix. In the second path the only dot belongs
  // to the folder, and it is left alone.
  EXPECT_EQ(TileLogPath("/var/log/bench.jsonl", 3), "/var/log/bench-tile3.txt");
  EXPECT_EQ(TileLogPath("/var/log.d/bench", 1), "/var/log.d/bench-tile1.txt");
  const std::string line =
      DiedReportLine(2, "/dev/serial/by-id/usb-X", "/dev/ttyUSB0", "", "the run ended by signal 9");
  // The line brings its own newline, as a report with one JSON object a line needs.
  ASSERT_EQ(line.back(), '\n');
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
  // A missing key would read as 0 through toInt, so the 2 here and the exit code 1 below also show
  // that the keys are there.
  EXPECT_EQ(o["tile"].toInt(), 2);
  EXPECT_EQ(o["adapter"].toString(), "/dev/serial/by-id/usb-X");
  EXPECT_EQ(o["port"].toString(), "/dev/ttyUSB0");
  EXPECT_EQ(o["result"].toString(), "error");
  EXPECT_EQ(o["exit_code"].toInt(), 1);
  EXPECT_EQ(o["package"].toObject()["file"].toString(), "built-in");
  // Qt gives an undefined value for a missing key, and that is not null: the key must be present
  // and hold null.
  EXPECT_TRUE(o["records_written"].isNull());
}
