#include "OptionTable.h"

#include <algorithm>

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
      value = args[++i];
    }
    if (std::string problem = row->Take(value); !problem.empty()) return problem;
  }
  return {};
}

bool TOptionTable::TakesValue(const std::string& name) const {
  const auto row = std::find_if(FOptions.begin(), FOptions.end(), [&name](const TOption& o) { return o.Name == name; });
  return row != FOptions.end() && !row->Value.empty();
}

namespace {

// Characters, not bytes: the help may be in a language with letters of
// several bytes.
std::size_t Width(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void TOptionTable::Print(std::ostream& out) const {
  constexpr std::size_t kHelpColumn = 24;
  for (const TOption& o : FOptions) {
    if (o.Help.empty()) continue;
    const std::string head = "  " + o.Name + (o.Value.empty() ? "" : " " + o.Value);
    if (Width(head) + 2 <= kHelpColumn)
      out << head << std::string(kHelpColumn - Width(head), ' ') << o.Help << "\n";
    else
      out << head << "\n" << std::string(kHelpColumn, ' ') << o.Help << "\n";
  }
}
