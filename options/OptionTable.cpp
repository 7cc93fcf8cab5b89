/*
 * Reads arguments, prints option help and writes the synopsis, all from one list of rows matched
 * by exact name. Parse hands each argument to its row's Take, which puts the result wherever that
 * row was bound; the table itself does not change. PrintSynopsis turns a form's items into text
 * through SynopsisItem and lets PrintSynopsisLine wrap them. Faults in the arguments come back as
 * text, faults in a synopsis as exceptions.
 */
#include "OptionTable.h"

#include <algorithm>
#include <stdexcept>

std::string EnglishArgumentWords(TArgumentFault fault, const std::string& option) {
  return fault == TArgumentFault::UnknownOption ? "unknown option " + option : option + " needs a value";
}

std::string TOptionTable::Parse(const std::vector<std::string>& args, std::size_t first) const {
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto row = std::find_if(FOptions.begin(), FOptions.end(), [&a](const TOption& o) { return o.Name == a; });
    if (row == FOptions.end()) return FWords(TArgumentFault::UnknownOption, a);
    std::string value;
    if (!row->Value.empty()) {
      if (i + 1 >= args.size()) return FWords(TArgumentFault::NeedsValue, a);
      // The next argument is the value whatever it looks like, even with a leading dash; ++i keeps
      // the loop from reading it again as an option.
      value = args[++i];
    }
    // The first problem ends the reading, but what earlier rows took stays taken.
    if (std::string problem = row->Take(value); !problem.empty()) return problem;
  }
  return {};
}

bool TOptionTable::TakesValue(const std::string& name) const {
  const auto row = std::find_if(FOptions.begin(), FOptions.end(), [&name](const TOption& o) { return o.Name == name; });
  return row != FOptions.end() && !row->Value.empty();
}

std::size_t TextWidth(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter has
  // width 1.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void TOptionTable::Print(std::ostream& out) const {
  constexpr std::size_t kHelpColumn = 24;
  for (const TOption& o : FOptions) {
    if (o.Help.empty()) continue;
    const std::string head = "  " + o.Name + (o.Value.empty() ? "" : " " + o.Value);
    // At least two spaces part name and help: "  --seed N" is 10 wide and gets 14, while "
    // --stamp SECONDS|YYYY-MM-DD", 28 wide, sends its help to the next line.
    if (TextWidth(head) + 2 <= kHelpColumn)
      out << head << std::string(kHelpColumn - TextWidth(head), ' ') << o.Help << "\n";
    else
      out << head << "\n" << std::string(kHelpColumn, ' ') << o.Help << "\n";
  }
}

namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string TOptionTable::SynopsisItem(std::string item) const {
  if (item == "...") return item;
  const bool optional = item.front() == '[';
  // The dots stand outside the brackets, so they come off first and go back on last:
  // "[--trusted-key]..." is looked up as "--trusted-key".
  const bool again = item.size() > 3 && item.compare(item.size() - 3, 3, "...") == 0;
  if (again) item.erase(item.size() - 3);
  if (optional) {
    if (item.back() != ']') throw std::invalid_argument("the synopsis item " + item + " has no ]");
    item = item.substr(1, item.size() - 2);
  }
  std::string text;
  // When no bar is left, the item's length stands in for it and from ends one past that, which
  // stops the loop. For "--help|--version" from goes 0, 7, 17.
  for (std::size_t from = 0; from <= item.size();) {
    const std::size_t bar = std::min(item.find('|', from), item.size());
    const std::string name = Trimmed(item.substr(from, bar - from));
    const auto row =
        std::find_if(FOptions.begin(), FOptions.end(), [&name](const TOption& o) { return o.Name == name; });
    if (row == FOptions.end()) throw std::invalid_argument("the synopsis names " + name + ", which the table has not");
    text += (text.empty() ? "" : " | ") + row->Name + (row->Value.empty() ? "" : " " + row->Value);
    from = bar + 1;
  }
  return (optional ? "[" + text + "]" : text) + (again ? "..." : "");
}

void PrintSynopsisLine(std::ostream& out, const std::string& head, const std::vector<std::string>& items) {
  // As wide as the usage has always been: the command line's first form's
  // two lines.
  constexpr std::size_t kWidth = 96;
  std::string line = head;
  bool itemOnLine = false;
  for (const std::string& text : items) {
    // The first item stays beside the head even when too wide, so no line holds the head alone.
    if (itemOnLine && TextWidth(line) + 1 + TextWidth(text) > kWidth) {
      out << line << "\n";
      line = std::string(TextWidth(head) + 1, ' ') + text;
    } else {
      line += " " + text;
    }
    itemOnLine = true;
  }
  out << line << "\n";
}

void TOptionTable::PrintSynopsis(std::ostream& out, const std::string& program,
                                 const std::vector<TSynopsisForm>& forms) const {
  for (const TSynopsisForm& form : forms) {
    const std::string head = "  " + program + (form.Command.empty() ? "" : " " + form.Command);
    std::vector<std::string> items;
    for (const std::string& item : form.Items) items.push_back(SynopsisItem(item));
    PrintSynopsisLine(out, head, items);
  }
}
