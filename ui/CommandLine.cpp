#include "CommandLine.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>

#include "BenchOptions.h"
#include "FileSystem.h"
#include "Language.h"
#include "OptionTable.h"
#include "PortNames.h"
#include "UsageWords.h"
#include "Words.h"

namespace {

bool IsWholeNumberAboveZero(const std::string& value, unsigned long& number) {
  // Nine digits at most: 999999999 fits a 32-bit unsigned long, so stoul cannot throw. A sign, a
  // space or an empty text is refused here too.
  if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos) return false;
  number = std::stoul(value);
  return number > 0;
}

std::string UpperPrefix(const std::string& arg) {
  std::string prefix = arg.substr(0, 2);
  for (char& c : prefix)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return prefix;
}

// One of the window's options. Its arguments are not the command line's:
// a shortcut's "P=FILE" carries its value in the same word, and what the
// window does not know is passed over, not refused.
struct TWindowOption {
  // "P=": its value follows in the same word, the name in either case;
  // "--add-port": a word of its own, its value the next.
  std::string Name;
  std::string Value;    // what it takes, as the option lines name it ("FILE"); empty for a flag
  std::string Example;  // the value as the synopsis shows it, where it is not Value ("package.bin")
  std::string Help;     // its lines in the usage; empty where another row's help tells of it
  std::function<void(TCommandLine& line, const std::string& value)> Take;

  bool Attached() const { return Name.back() == '='; }
  bool Matches(const std::string& arg) const {
    return Attached() ? arg.size() >= Name.size() && UpperPrefix(arg) == Name : arg == Name;
  }
};

// Every option of the window, in the usage's order. The helps are in the
// language installed when the table is made.
std::vector<TWindowOption> WindowOptions() {
  return {
      {"P=", "FILE", "package.bin", Tr("Window", "zapisuje ten pakiet zamiast wbudowanego"),
       [](TCommandLine& line, const std::string& value) {
         if (IsRegularFile(value))
           line.PackageFile = value;
         else if (!value.empty())
           line.MissingPackageFile = value;
       }},
      {"K=", "FILE", "key.pub",
       Tr("Window",
          "ufa temu kluczowi publicznemu minisign (można podać kilka razy): zapisywany\n"
          "jest tylko pakiet z jego podpisem (pakiet.bin.minisig obok pakietu)"),
       // A key named is trusted even when its file is missing, or when the
       // name is empty (a shortcut's unset variable): the package is then
       // refused with that reason, never written unchecked.
       [](TCommandLine& line, const std::string& value) { line.TrustedKeys.push_back(value); }},
      {"C=", "n", "", Tr("Window", "port wybrany na początku (COMn)"),
       [](TCommandLine& line, const std::string& value) {
         const std::string port = PortForNumber(value);
         if (!port.empty()) line.Port = port;
       }},
      {"--add-port", "PATH", "", Tr("Window", "dodaje do listy port, którego system nie wylicza"),
       [](TCommandLine& line, const std::string& value) {
         line.AddPorts.push_back(value);
         line.Port = line.AddPorts.back();
       }},
      {"--demo", "", "",
       Tr("Window",
          "ustawia moduł symulowany w programie: kreatora można wypróbować bez modułu,\n"
          "przewodu i sterownika, w tempie do oglądania (prawdziwy zapis trwający 80 s\n"
          "i więcej w około 20 s); --fast-demo z pełną szybkością"),
       [](TCommandLine& line, const std::string&) { line.Demo = true; }},
      {"--fast-demo", "", "", "",
       [](TCommandLine& line, const std::string&) {
         line.Demo = true;
         line.DemoFast = true;
       }},
      {"--screenshot", "FILE", "", Tr("Window", "zapisuje obraz okna na kroku portu i kończy"),
       [](TCommandLine& line, const std::string& value) { line.Screenshot = value; }},
      {"--lang", LanguageChoices(), "", Tr("Window", "język okna (domyślnie: język systemu)"),
       [](TCommandLine& line, const std::string& value) { line.Language = value; }},
      // Answered before the window is made, or by the bench: nothing for
      // the window to take.
      {"--bench", "", "",
       Tr("Window",
          "stanowisko serwisowe zamiast kreatora: kafelek na każdy adapter, moduł po\n"
          "module na każdym (vornflash --bench --help mówi więcej)"),
       [](TCommandLine&, const std::string&) {}},
      {"--help", "", "", "", [](TCommandLine&, const std::string&) {}},
      {"--version", "", "", "", [](TCommandLine&, const std::string&) {}},
  };
}

const TWindowOption& Row(const std::vector<TWindowOption>& options, const std::string& name) {
  const auto row =
      std::find_if(options.begin(), options.end(), [&name](const TWindowOption& o) { return o.Name == name; });
  if (row == options.end()) throw std::invalid_argument("the window's synopsis names " + name + ", which it has not");
  return *row;
}

// An option as the synopsis writes it: "P=package.bin", "--add-port PATH".
std::string Written(const TWindowOption& o) {
  const std::string value = o.Example.empty() ? o.Value : o.Example;
  return o.Name + (value.empty() || o.Attached() ? "" : " ") + value;
}

// The window's way to start, in the table's names: "[P=]" optional,
// "[K=]..." optional and as often as wanted, "[--add-port ...]" the same
// with its value, "[--demo | --fast-demo]" one of them.
std::string SynopsisItem(const std::vector<TWindowOption>& options, std::string item) {
  const auto cut = [&item](const std::string& end) {
    const bool found = item.size() > end.size() && item.compare(item.size() - end.size(), end.size(), end) == 0;
    if (found) item.erase(item.size() - end.size());
    return found;
  };
  const bool again = cut("...");
  const bool optional = item.front() == '[' && cut("]");
  if (optional) item.erase(0, 1);
  const bool againWithin = optional && cut(" ...");
  std::string text;
  for (std::size_t from = 0; from <= item.size();) {
    const std::size_t bar = std::min(item.find(" | ", from), item.size());
    text += (text.empty() ? "" : " | ") + Written(Row(options, item.substr(from, bar - from)));
    from = bar + 3;
  }
  if (optional) text = "[" + text + (againWithin ? " ...]" : "]");
  return text + (again ? "..." : "");
}

}  // namespace

std::string PortForNumber(const std::string& value) {
  unsigned long number = 0;
  if (!IsWholeNumberAboveZero(value, number)) return {};
  return PortNameForNumber(value, number);
}

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  const std::vector<TWindowOption> options = WindowOptions();
  TCommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto row =
        std::find_if(options.begin(), options.end(), [&arg](const TWindowOption& o) { return o.Matches(arg); });
    if (row == options.end()) continue;
    if (row->Attached())
      row->Take(line, arg.substr(row->Name.size()));
    else if (row->Value.empty())
      row->Take(line, {});
    else if (i + 1 < args.size())
      row->Take(line, args[++i]);
  }
  return line;
}

void PrintWindowUsage(std::ostream& out) {
  const std::vector<TWindowOption> options = WindowOptions();
  const std::string head = UsageHead();
  const std::string more(TextWidth(head), ' ');
  const auto items = [&options](const std::vector<std::string>& names) {
    std::vector<std::string> texts;
    for (const std::string& name : names) texts.push_back(SynopsisItem(options, name));
    return texts;
  };
  // The ways to start it; the man page and the technician's page write the
  // same (a test holds them to it).
  PrintSynopsisLine(
      out, head + " vornflash",
      items({"[P=]", "[K=]...", "[C=]", "[--add-port ...]", "[--demo | --fast-demo]", "[--screenshot]", "[--lang]"}));
  PrintSynopsisLine(out, more + " vornflash", BenchSynopsis());
  PrintSynopsisLine(out, more + " vornflash",
                    {SynopsisItem(options, "--help | --version") + " | " + BenchHelpSynopsis()});
  out << Tr("Window", "Kreator, który zapisuje program (firmware) do modułu VORN przez łącze szeregowe.") << "\n";
  // Each option's lines, its help beside its name and value, a longer help
  // going on below.
  constexpr std::size_t kHelpColumn = 11;
  for (const TWindowOption& o : options) {
    if (o.Help.empty()) continue;
    const std::string name = "  " + o.Name + (o.Value.empty() || o.Attached() ? "" : " ") + o.Value;
    out << name << std::string(std::max(kHelpColumn, TextWidth(name) + 2) - TextWidth(name), ' ');
    for (const char c : o.Help) out << c << (c == '\n' ? std::string(kHelpColumn, ' ') : std::string());
    out << "\n";
  }
}
