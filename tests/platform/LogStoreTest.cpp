/*
 * Checks a line log shared between threads: appending, saving to a file while emptying the log,
 * reading on from an earlier position, and dropping what came after a mark. A viewer hands back
 * the generation and total from its last Since call. While the generation is unchanged it gets
 * only newer lines; once lines it may have shown are gone, the generation changes and it gets the
 * whole log again. Saved files carry the process id in their name, so parallel runs do not share
 * one.
 */
#include <gtest/gtest.h>

#include "Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "LogStore.h"

TEST(LogStore, LinesFromManyThreadsStayWholeAndInOrder) {
  TLogStore log;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) log.Append("T" + std::to_string(t) + ":" + std::to_string(i));
    });
  for (auto& th : threads) th.join();
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2000u);
  // next[t] is the index due from thread t: after T2:0, the next T2 line must be T2:1. Order holds
  // within a thread only, as the threads interleave freely.
  int next[4] = {0, 0, 0, 0};
  for (const auto& line : lines) {
    const int t = line[1] - '0';
    EXPECT_EQ(line, "T" + std::to_string(t) + ":" + std::to_string(next[t]));
    ++next[t];
  }
}

TEST(LogStore, SaveWritesCrLfAndEmptiesTheLog) {
  TLogStore log;
  const auto path = std::filesystem::temp_directory_path() / ("vornlog_" + std::to_string(::getpid()));
  log.Append("TX:FF FF 00 02 80 80 ");
  log.Append("");
  log.Append("Selected COM ttyS0");
  std::string error;
  ASSERT_TRUE(log.SaveAndClear(path.string(), error)) << error;
  // The last line gets its CR LF too, an empty line is a bare CR LF, and the trailing blank is
  // kept.
  EXPECT_EQ(testsupport::ReadFile(path), "TX:FF FF 00 02 80 80 \r\n\r\nSelected COM ttyS0\r\n");
  EXPECT_EQ(log.Count(), 0u);
  // a second save replaces the file with what came since
  ASSERT_TRUE(log.SaveAndClear(path.string(), error));
  EXPECT_EQ(testsupport::ReadFile(path), "");
  std::filesystem::remove(path);
}

TEST(LogStore, FailedSaveKeepsEveryLine) {
  TLogStore log;
  log.Append("a");
  log.Append("b");
  std::string error;
  // The parent folder does not exist, so the file cannot be created.
  EXPECT_FALSE(log.SaveAndClear("/nonexistent-dir/logVorn.txt", error));
  EXPECT_NE(error.find("/nonexistent-dir/logVorn.txt"), std::string::npos);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"a", "b"}));
}

TEST(LogStore, SinceGivesNewLinesAndStartsOverAfterClear) {
  TLogStore log;
  log.Append("1");
  auto d = log.Since(0, 0);
  EXPECT_EQ(d.lines, std::vector<std::string>{"1"});
  log.Append("2");
  auto d2 = log.Since(d.generation, d.total);
  EXPECT_EQ(d2.lines, std::vector<std::string>{"2"});
  log.Clear();
  log.Append("3");
  // One line is held now, fewer than the viewer had already seen, so the count alone would hide
  // it.
  auto d3 = log.Since(d2.generation, d2.total);
  EXPECT_NE(d3.generation, d2.generation);
  EXPECT_EQ(d3.lines, std::vector<std::string>{"3"});
}

TEST(LogStore, DropSinceTakesOnlyTheLinesAfterItsMark) {
  TLogStore log;
  log.Append("kept");
  const auto mark = log.Mark();
  log.DropSince(mark);  // nothing came since: nothing changes, not even for a viewer
  EXPECT_EQ(log.Since(0, 0).generation, 0u);
  log.Append("dropped 1");
  log.Append("dropped 2");
  const auto before = log.Since(0, 0);
  log.DropSince(mark);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"kept"});
  // A viewer that showed the dropped lines starts over.
  const auto after = log.Since(before.generation, before.total);
  EXPECT_NE(after.generation, before.generation);
  EXPECT_EQ(after.lines, std::vector<std::string>{"kept"});
  // Emptied after the mark: every line there came later.
  const auto late = log.Mark();
  log.Clear();
  log.Append("after the clear");
  // The mark was taken with one line in the log and one line is there again, so comparing counts
  // would wrongly keep it.
  log.DropSince(late);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(LogStore, SaveDuringAppendsLosesNothing) {
  TLogStore log;
  const auto path = std::filesystem::temp_directory_path() / ("vornlog2_" + std::to_string(::getpid()));
  std::thread writer([&] {
    for (int i = 0; i < 3000; ++i) log.Append(std::to_string(i));
  });
  std::string saved;
  std::string error;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(log.SaveAndClear(path.string(), error));
    // Read before the next save, which replaces the file.
    saved += testsupport::ReadFile(path);
  }
  writer.join();
  // Collects whatever was appended after the loop's last save.
  ASSERT_TRUE(log.SaveAndClear(path.string(), error));
  saved += testsupport::ReadFile(path);
  std::string expected;
  for (int i = 0; i < 3000; ++i) expected += std::to_string(i) + "\r\n";
  EXPECT_EQ(saved, expected);
  std::filesystem::remove(path);
}
