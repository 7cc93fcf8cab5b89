#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "OptionTable.h"

namespace {

TOptionTable Table(std::string* log = nullptr, TArgumentWords words = EnglishArgumentWords) {
  const auto take = [log](const std::string& value) {
    if (log) *log += "[" + value + "]";
    return std::string();
  };
  return TOptionTable({{"--port", "DEVICE", "the port", take},
                       {"--yes", "", "yes", take},
                       {"--no", "", "no", take},
                       {"--key", "FILE", "a key", take},
                       {"--a-rather-long-option-name", "WITH-A-LONG-VALUE", "long", take},
                       {"--hidden", "", "", take}},
                      std::move(words));
}

std::string Synopsis(const TOptionTable& table, const std::vector<TSynopsisForm>& forms) {
  std::ostringstream out;
  table.PrintSynopsis(out, "prog", forms);
  return out.str();
}

}  // namespace

// Each item as the table writes its option, with the value its row names.
TEST(OptionTable, SynopsisWritesEachItemFromItsRow) {
  const struct {
    std::vector<std::string> items;
    const char* written;
  } cases[] = {
      {{"--port"}, "  prog --port DEVICE\n"},
      {{"[--key]"}, "  prog [--key FILE]\n"},
      {{"--port..."}, "  prog --port DEVICE...\n"},
      {{"[--key]..."}, "  prog [--key FILE]...\n"},
      {{"[--yes | --no]", "..."}, "  prog [--yes | --no] ...\n"},
      {{"--yes|--no"}, "  prog --yes | --no\n"},
      {{"--hidden"}, "  prog --hidden\n"},  // an option kept out of the list may still be in a form
  };
  const TOptionTable table = Table();
  for (const auto& c : cases) EXPECT_EQ(Synopsis(table, {{"", c.items}}), c.written) << c.items.front();
  std::ostringstream out;
  table.PrintSynopsis(out, "prog", {{"run", {"--port"}}, {"", {"--yes"}}});
  EXPECT_EQ(out.str(), "  prog run --port DEVICE\n  prog --yes\n");
}

// A form too long for one line goes on under its first item, never past
// the usage's width, and no line is left without an item.
TEST(OptionTable, SynopsisWrapsUnderTheFirstItem) {
  std::vector<std::string> items(20, "[--key]");
  items.insert(items.begin() + 6, "[--a-rather-long-option-name]");
  const std::string text = Synopsis(Table(), {{"cmd", items}});
  std::istringstream lines(text);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    EXPECT_LE(line.size(), 96u) << line;
    EXPECT_EQ(line.rfind(count == 0 ? "  prog cmd [" : "           [", 0), 0u) << line;
  }
  // As many items a line as fit: six keys, then the long item and two keys.
  EXPECT_EQ(count, 4u) << text;
  EXPECT_EQ(text.find("\n           [--a-rather-long-option-name WITH-A-LONG-VALUE] [--key FILE] [--key FILE]\n"),
            text.find('\n'))
      << text;
}

// A usage in another language begins with its own word: the lines go on
// under the first item by the characters shown, not the bytes.
TEST(OptionTable, SynopsisLineGoesOnUnderItsHeadsCharacters) {
  const std::vector<std::string> items(12, "[--key FILE]");
  for (const std::string head : {"usage: prog", "użycie: prog"}) {
    std::ostringstream out;
    PrintSynopsisLine(out, head, items);
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first.rfind(head + " [--key FILE] ", 0), 0u) << out.str();
    EXPECT_EQ(second.rfind(std::string(TextWidth(head) + 1, ' ') + "[--key FILE]", 0), 0u) << out.str();
    EXPECT_LE(TextWidth(first), 96u) << out.str();
  }
  EXPECT_EQ(TextWidth("użycie:"), 7u);
}

// A form naming an option the table has not is the program's own fault,
// found the first time its usage is printed.
TEST(OptionTable, SynopsisRefusesAnOptionTheTableHasNot) {
  for (const char* item : {"--porr", "[--yes | --maybe]", "[--key", "--key FILE"})
    EXPECT_THROW(Synopsis(Table(), {{"", {item}}}), std::invalid_argument) << item;
}

// The table's own faults are worded by the program's words; rows read
// their values in order.
TEST(OptionTable, ParseWordsItsOwnFaultsAsTheProgramSays) {
  std::string log;
  EXPECT_EQ(Table(&log).Parse({"prog", "--port", "x", "--yes", "--key", ""}), "");
  EXPECT_EQ(log, "[x][][]");
  EXPECT_EQ(Table().Parse({"prog", "--porr"}), "unknown option --porr");
  EXPECT_EQ(Table().Parse({"prog", "--yes", "--key"}), "--key needs a value");
  const auto polish = [](TArgumentFault fault, const std::string& option) {
    return (fault == TArgumentFault::UnknownOption ? "nieznana opcja " : "bez wartości: ") + option;
  };
  EXPECT_EQ(Table(nullptr, polish).Parse({"prog", "--porr"}), "nieznana opcja --porr");
  EXPECT_EQ(Table(nullptr, polish).Parse({"--key"}, 0), "bez wartości: --key");
}
