#include "BenchOptions.h"

#include <algorithm>
#include <ostream>

#include "Language.h"
#include "OptionTable.h"

namespace {

TOptionTable BenchOptionTable(TBenchOptions& o) {
  const auto text = [](std::string& into, const char* option) {
    return [&into, option](const std::string& value) {
      into = value;
      return value.empty() ? std::string(option) + " needs a value" : std::string();
    };
  };
  const auto flag = [](bool& into) {
    return [&into](const std::string&) {
      into = true;
      return std::string();
    };
  };
  return TOptionTable({
      {"--bench", "", "the service bench: a tile for each port, module after module on each", flag(o.Bench)},
      {"--port", "DEVICE", "a tile for the port's adapter (more than once: a tile each)",
       [&o](const std::string& port) -> std::string {
         if (port.empty()) return "--port needs a device";
         if (std::find(o.Ports.begin(), o.Ports.end(), port) != o.Ports.end())
           return "--port given more than once with the same device " + port;
         o.Ports.push_back(port);
         return {};
       }},
      {"--package", "FILE", "the package every module gets (the built-in one by default)",
       text(o.Package, "--package")},
      {"--only-if-newer", "", "writes a module only where the package is newer than its program", flag(o.OnlyIfNewer)},
      {"--trusted-key", "FILE", "trusts the minisign public key (more than once: each)",
       [&o](const std::string& value) -> std::string {
         if (value.empty()) return "--trusted-key needs a file name";
         o.TrustedKeys.push_back(value);
         return {};
       }},
      {"--report", "FILE", "the bench's report, a JSON line a module (each tile's log beside it)",
       text(o.Report, "--report")},
      {"--start", "", "starts every tile at once", flag(o.Start)},
      {"--lang", LanguageChoices(), "the window's language (the system's by default)",
       [&o](const std::string& value) {
         o.Language = value;
         return ChooseLanguage(value).empty() ? "--lang takes " + LanguageChoices() + ", not \"" + value + "\""
                                              : std::string();
       }},
      {"--time-scale", "N", "the protocol's clock N times faster, for simulated modules only",
       [&o](const std::string& value) -> std::string {
         const bool digits = !value.empty() && value.size() <= 3 &&
                             value.find_first_not_of("0123456789") == std::string::npos && std::stoul(value) > 0;
         if (!digits) return "--time-scale takes a whole number from 1 to 999, not \"" + value + "\"";
         o.TimeScale = static_cast<unsigned>(std::stoul(value));
         return {};
       }},
      {"--screenshot", "FILE", "saves a picture of the window once every tile has shown what it does, and ends",
       text(o.Screenshot, "--screenshot")},
      {"--help", "", "this text", flag(o.Help)},
  });
}

}  // namespace

bool AsksForBench(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--bench") != args.end();
}

std::string ParseBenchOptions(const std::vector<std::string>& args, TBenchOptions& o) {
  return BenchOptionTable(o).Parse(args, 0);
}

void PrintBenchUsage(std::ostream& out) {
  out << "usage: vornflash --bench [--port DEVICE]... [--package FILE] [--only-if-newer] [--trusted-key FILE]...\n"
         "                         [--report FILE] [--start] [--lang "
      << LanguageChoices()
      << "]\n"
         "The service bench: a tile for each adapter, module after module on each, by the\n"
         "same runs as vornflash-cli --repeat.\n";
  TBenchOptions ignored;
  BenchOptionTable(ignored).Print(out);
}
