/*
 * Reads the bench's arguments and prints its usage from one option table, so both use the same
 * names. Each row's handler writes into the TBenchOptions the table was made for and answers an
 * empty string, or the text of what is wrong. The table is made anew for each call, because its
 * help texts are fixed in the language installed at that moment.
 */
#include "BenchOptions.h"

#include <algorithm>
#include <ostream>

#include "Language.h"
#include "OptionTable.h"
#include "UsageWords.h"

namespace {

// Every option: its row reads it into `o`. The helps are in the language
// installed when the table is made.
TOptionTable BenchOptionTable(TBenchOptions& o) {
  using F = TUsageFault;
  // The handler keeps a reference to the field and the bare pointer to the option's name, so the
  // options object must outlive the table and the name must be a literal.
  const auto text = [](std::string& into, const char* option) {
    return [&into, option](const std::string& value) {
      into = value;
      return value.empty() ? UsageFaultText(F::NeedsValue, option) : std::string();
    };
  };
  const auto flag = [](bool& into) {
    return [&into](const std::string&) {
      into = true;
      return std::string();
    };
  };
  return TOptionTable(
      {
          {"--bench", "", BenchHelpWording(TBenchHelp::Bench), flag(o.Bench)},
          {"--port", "DEVICE", BenchHelpWording(TBenchHelp::Port),
           [&o](const std::string& port) -> std::string {
             if (port.empty()) return UsageFaultText(F::PortNeedsDevice);
             // This catches the same spelling only; TServiceBench::tileOfPort() compares the
             // devices behind two different names.
             if (std::find(o.Ports.begin(), o.Ports.end(), port) != o.Ports.end())
               return UsageFaultText(F::PortTwice, port);
             o.Ports.push_back(port);
             return {};
           }},
          {"--package", "FILE", BenchHelpWording(TBenchHelp::Package), text(o.Package, "--package")},
          {"--only-if-newer", "", BenchHelpWording(TBenchHelp::OnlyIfNewer), flag(o.OnlyIfNewer)},
          {"--trusted-key", "FILE", BenchHelpWording(TBenchHelp::TrustedKey),
           [&o](const std::string& value) -> std::string {
             if (value.empty()) return UsageFaultText(F::NeedsFileName, "--trusted-key");
             o.TrustedKeys.push_back(value);
             return {};
           }},
          {"--report", "FILE", BenchHelpWording(TBenchHelp::Report), text(o.Report, "--report")},
          {"--start", "", BenchHelpWording(TBenchHelp::Start), flag(o.Start)},
          {"--lang", LanguageChoices(), BenchHelpWording(TBenchHelp::Language),
           [&o](const std::string& value) {
             o.Language = value;
             return ChooseLanguage(value).empty() ? UsageFaultText(F::LanguageChoice, LanguageChoices(), value)
                                                  : std::string();
           }},
          {"--time-scale", "N", BenchHelpWording(TBenchHelp::TimeScale),
           [&o](const std::string& value) -> std::string {
             // Length and digits are tested before std::stoul, which throws on text without a
             // number. Three digits at most leave 1 to 999: "007" is read as 7, while "000",
             // "1000" and "-5" are refused.
             const bool digits = !value.empty() && value.size() <= 3 &&
                                 value.find_first_not_of("0123456789") == std::string::npos && std::stoul(value) > 0;
             if (!digits) return UsageFaultText(F::TimeScaleNumber, value);
             o.TimeScale = static_cast<unsigned>(std::stoul(value));
             return {};
           }},
          {"--screenshot", "FILE", BenchHelpWording(TBenchHelp::Screenshot), text(o.Screenshot, "--screenshot")},
          {"--help", "", BenchHelpWording(TBenchHelp::Help), flag(o.Help)},
      },
      ArgumentFaultText);
}

// The bench's one way to start, in the table's names; the man page and the
// technician's page write the same (a test holds them to it).
const std::vector<std::string> kBenchForm = {
    "--bench",    "[--port]...", "[--package]", "[--only-if-newer]", "[--trusted-key]...",
    "[--report]", "[--start]",   "[--lang]"};

}  // namespace

// It needs no parsing, so main can choose between the bench and the wizard before either reads its
// options.
bool AsksForBench(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--bench") != args.end();
}

// The handlers store as they go, so after a fault `o` can already hold some of the values, the
// refused one included.
std::string ParseBenchOptions(const std::vector<std::string>& args, TBenchOptions& o) {
  return BenchOptionTable(o).Parse(args, 0);
}

std::vector<std::string> BenchSynopsis() {
  // The table needs an object for its handlers to refer to; nothing is read into this one.
  TBenchOptions ignored;
  const TOptionTable table = BenchOptionTable(ignored);
  std::vector<std::string> items;
  for (const std::string& item : kBenchForm) items.push_back(table.SynopsisItem(item));
  return items;
}

std::string BenchHelpSynopsis() {
  TBenchOptions ignored;
  const TOptionTable table = BenchOptionTable(ignored);
  return table.SynopsisItem("--bench") + " " + table.SynopsisItem("--help");
}

void PrintBenchUsage(std::ostream& out) {
  PrintSynopsisLine(out, UsageHead() + " vornflash", BenchSynopsis());
  out << BenchHelpWording(TBenchHelp::About) << "\n";
  TBenchOptions ignored;
  BenchOptionTable(ignored).Print(out);
}
