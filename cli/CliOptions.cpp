/*
 * Turns the command line into a checked TOptions and refuses options that do not fit together. One
 * table holds each option with its help and a small function that reads the value into the
 * options; parsing, the printed list of options and the question whether an option takes a value
 * all draw on it. Faults travel as text: an empty string means that nothing is wrong, anything
 * else is the sentence to show. Parse lets the rows judge each value alone, then compares the
 * options with each other. The check of an output file stands apart: it touches the disk and
 * creates the file if it is new.
 */
#include "CliOptions.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <optional>
#include <utility>

#include "BenchEvents.h"
#include "FileSystem.h"
#include "Language.h"
#include "OptionTable.h"
#include "PortNames.h"
#include "SimDevice.h"
#include "UsageWords.h"
#include "Words.h"

namespace {

// The first two ports whose names reach one device, as given; none when
// each reaches its own.
std::optional<std::pair<std::string, std::string>> SharedDevice(const std::vector<std::string>& ports) {
  // Each pair is compared once, by device key and not by the name typed, so two different names of
  // one device still match. With ports A, B, C the pairs are A-B, A-C and B-C; the first match is
  // answered.
  for (std::size_t i = 0; i < ports.size(); ++i)
    for (std::size_t j = i + 1; j < ports.size(); ++j)
      if (PortDeviceKey(ports[i]) == PortDeviceKey(ports[j])) return std::pair{ports[i], ports[j]};
  return std::nullopt;
}

// A whole number from 1 written in at most `digits` digits.
bool CountFromOne(const std::string& text, std::size_t digits, unsigned& into) {
  // The length cap must come before the conversion, as it keeps std::stoul within range: callers
  // allow 3 or 6 digits, so 999999 is the largest value. With 3 digits "007" gives 7 and "1000" is
  // refused; signs, spaces and an empty text are refused as well.
  if (text.empty() || text.size() > digits || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long value = std::stoul(text);
  // `into` stays untouched on a refusal. Because zero never gets through, Parse can read 0 in
  // `count` and `tile` as "not given".
  if (value == 0) return false;
  into = static_cast<unsigned>(value);
  return true;
}

// Every option: its row reads it into `o`. The helps are in the language
// installed when the table is made.
TOptionTable OptionTable(TOptions& o) {
  // The rows keep references into `o`, so a table must not outlive the options it was made for. An
  // empty string tells the table that the value was accepted.
  const auto flag = [](bool& into) {
    return [&into](const std::string&) {
      into = true;
      return std::string();
    };
  };
  // A file named once: an empty name (a script's unset variable) or a
  // second one would leave the run to guess which file was meant.
  const auto fileName = [](std::string& into, const char* option) {
    return [&into, option](const std::string& value) {
      if (value.empty()) return UsageFaultText(TUsageFault::NeedsFileName, option);
      if (!into.empty()) return UsageFaultText(TUsageFault::GivenTwice, option);
      into = value;
      return std::string();
    };
  };
  // The same answer may be repeated but not mixed: "--yes --yes" passes and "--yes --no" is
  // YesAndNo. Either of them beside --only-if-newer is AnswersItself in whichever order they come,
  // as that option's row makes the mirrored check.
  const auto answer = [&o](TAnswer given) {
    return [&o, given](const std::string&) -> std::string {
      if (o.answer == TAnswer::IfNewer) return UsageFaultText(TUsageFault::AnswersItself);
      if (o.answer != TAnswer::Ask && o.answer != given) return UsageFaultText(TUsageFault::YesAndNo);
      o.answer = given;
      return {};
    };
  };
  return TOptionTable(
      {
          {"--port", "DEVICE", Tr("Cli", "port modułu; podany kilka razy: programowanie na każdym porcie naraz"),
           [&o](const std::string& port) -> std::string {
             if (port.empty()) return UsageFaultText(TUsageFault::PortNeedsDevice);
             // Catches only the same spelling given again; different names for one device are
             // found at the end of Parse.
             if (std::find(o.ports.begin(), o.ports.end(), port) != o.ports.end())
               return UsageFaultText(TUsageFault::PortTwice, port);
             o.ports.push_back(port);
             o.port = o.ports.front();
             return {};
           }},
          {"--package", "FILE", Tr("Cli", "pakiet do zapisania (domyślnie wbudowany)"),
           fileName(o.package, "--package")},
          {"--yes", "", Tr("Cli", "odpowiada Tak na pytanie o programowanie"), answer(TAnswer::Yes)},
          {"--no", "", Tr("Cli", "odpowiada Nie na pytanie o programowanie"), answer(TAnswer::No)},
          {"--only-if-newer", "", Tr("Cli", "odpowiada Tak, gdy pakiet jest nowszy niż program modułu, inaczej Nie"),
           [&o](const std::string&) -> std::string {
             if (o.answer != TAnswer::Ask && o.answer != TAnswer::IfNewer)
               return UsageFaultText(TUsageFault::AnswersItself);
             o.answer = TAnswer::IfNewer;
             return {};
           }},
          {"--log", "FILE", Tr("Cli", "zapisuje dziennik diagnostyczny do pliku (przy kilku portach z nazwą portu)"),
           fileName(o.log, "--log")},
          {"--report", "FILE", Tr("Cli", "dopisuje wiersz JSON na każde programowanie: moduł, pakiet, wynik"),
           fileName(o.report, "--report")},
          {"--expect-sha256", "HEX",
           Tr("Cli", "odrzuca pakiet o innym SHA-256 (kod 5), zanim cokolwiek zostanie wysłane"),
           [&o](const std::string& value) -> std::string {
             o.expectSha256 = value;
             // Folding the case first lets the check below know one alphabet. The cast is needed
             // because std::tolower is undefined for a negative char. A SHA-256 has 256 bits,
             // hence 64 digits of 4 bits each.
             for (char& c : o.expectSha256) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
             if (o.expectSha256.size() != 64 ||
                 o.expectSha256.find_first_not_of("0123456789abcdef") != std::string::npos)
               return UsageFaultText(TUsageFault::Sha256Digits);
             return {};
           }},
          {"--trusted-key", "FILE",
           Tr("Cli",
              "ufa kluczowi publicznemu minisign (można podać kilka razy); pakiet bez jego podpisu jest odrzucany (kod "
              "5)"),
           [&o](const std::string& value) -> std::string {
             if (value.empty()) return UsageFaultText(TUsageFault::NeedsFileName, "--trusted-key");
             o.trustedKeys.push_back(value);
             return {};
           }},
          {"--signature", "FILE", Tr("Cli", "podpis pakietu (domyślnie: plik pakietu z .minisig)"),
           fileName(o.signature, "--signature")},
          {"--allow-unsigned", "",
           Tr("Cli", "zapisuje pakiet, którego podpis nie przeszedł sprawdzenia, i mówi o tym w każdym raporcie"),
           flag(o.allowUnsigned)},
          {"--quiet", "", Tr("Cli", "bez kroków i postępu: tylko pytanie i to, co poszło źle"), flag(o.quiet)},
          {"--repeat", "",
           Tr("Cli", "stanowisko serwisowe: programuje moduł po module, każdy raz, i czeka, aż zostanie odłączony"),
           flag(o.repeat)},
          {"--count", "N", Tr("Cli", "z --repeat: kończy po N zaprogramowanych modułach (bez niego: Ctrl-C)"),
           [&o](const std::string& value) {
             return CountFromOne(value, 6, o.count) ? std::string() : UsageFaultText(TUsageFault::CountNumber, value);
           }},
          {"--demo", "",
           Tr("Cli",
              "programuje moduł symulowany w programie (bez portu i sprzętu), w tempie do oglądania: około 20 s"),
           flag(o.demo)},
          {"--fast-demo", "", Tr("Cli", "to samo z pełną szybkością (kilka sekund)"),
           [&o](const std::string&) {
             // Sets `demo` too, so that Parse applies the rules of a demonstration. With --demo
             // beside it the full speed wins, whatever the order.
             o.demo = o.demoFast = true;
             return std::string();
           }},
          {"--identify", "", Tr("Cli", "znajduje moduł i mówi, co na nim działa; nic nie czyści ani nie zapisuje"),
           flag(o.identify)},
          {"--list-ports", "", Tr("Cli", "wypisuje porty szeregowe tego systemu"), flag(o.listPorts)},
          {"--lang", LanguageChoices(), Tr("Cli", "język tego, co program mówi (domyślnie: język systemu)"),
           [&o](const std::string& value) {
             o.lang = value;
             return value.empty() || ChooseLanguage(value).empty()
                        ? UsageFaultText(TUsageFault::LanguageChoice, LanguageChoices(), value)
                        : std::string();
           }},
          {"--time-scale", "N",
           Tr("Cli", "zegar protokołu N razy szybciej, tylko dla modułu symulowanego (--fast-demo albo vornsim)"),
           [&o](const std::string& value) {
             return CountFromOne(value, 3, o.timeScale) ? std::string()
                                                        : UsageFaultText(TUsageFault::TimeScaleNumber, value);
           }},
          {"--help", "", Tr("Cli", "ten opis"), flag(o.help)},
          {"-h", "", "", flag(o.help)},
          {"--version", "", Tr("Cli", "wersja programu i jego wbudowanego pakietu"), flag(o.version)},
          // Started by a several-ports run for one port: standard input is the
          // parent's channel. Not for operators, so not in the usage.
          {"--parent-channel", "", "", flag(o.parentChannel)},
          {"--parent-console", "STREAMS", "",
           [&o](const std::string& value) -> std::string {
             // The dash is allowed only as the whole value: "-", "o", "i" and "oi", the forms
             // ArgumentsForOwnProcess builds, pass, while "-o" is refused.
             if (value.empty() || value.find_first_not_of(value == "-" ? "-" : "oi") != std::string::npos)
               return UsageFaultText(TUsageFault::ParentConsoleStreams);
             // RunNeedsOwnProcess answers false once this is set; without it the child could start
             // yet another process for itself.
             o.parentChannel = true;
             o.parentConsole = value;
             return {};
           }},
          // Started by the bench window for one of its tiles (BenchEvents.h).
          {"--events", "", "", flag(o.events)},
          {"--tile", "N:ADAPTER", "",
           [&o](const std::string& value) {
             // Splits at the first colon, so the adapter may hold further ones: "3:A:B" gives tile
             // 3 and adapter "A:B". Both halves are required: "3:", ":A" and "0:A" are refused.
             const std::size_t colon = value.find(':');
             if (colon == std::string::npos || colon + 1 == value.size() ||
                 !CountFromOne(value.substr(0, colon), 3, o.tile))
               return UsageFaultText(TUsageFault::TileForm);
             o.adapter = value.substr(colon + 1);
             return std::string();
           }},
          {"--handled", "MODULE", "",
           [&o](const std::string& value) {
             // Parsed here only to refuse a malformed text at once; the options keep the text
             // itself.
             o.handled = value;
             return HandledFromText(value) ? std::string() : UsageFaultText(TUsageFault::HandledForm);
           }},
      },
      ArgumentFaultText);
}

}  // namespace

int Usage(std::ostream& out, int code) {
  // The table needs options to refer to, though nothing is parsed into these. They are declared
  // first so that they outlive it.
  TOptions ignored;
  const TOptionTable table = OptionTable(ignored);
  out << Tr("Cli", "użycie:") << "\n";
  // The ways to start it; the man page and the technician's page write the
  // same (a test holds them to it).
  table.PrintSynopsis(
      out, "vornflash-cli",
      {{"",
        {"--port", "[--package]", "[--yes | --no | --only-if-newer]", "[--log]", "[--report]", "[--expect-sha256]",
         "[--trusted-key]...", "[--signature]", "[--allow-unsigned]", "[--quiet]"}},
       {"", {"--port...", "--repeat", "[--count]", "[--only-if-newer | --yes | --no]", "..."}},
       {"", {"--demo", "[--package]", "[--yes | --no]", "[--log]", "[--report]", "[--quiet]"}},
       {"", {"--fast-demo", "[--time-scale]", "..."}},
       {"", {"--identify", "--port", "[--report]"}},
       {"", {"--list-ports"}},
       {"", {"--help | --version"}}});
  table.Print(out);
  out << Tr("Cli",
            "kody wyjścia: 0 zaprogramowano (--identify: znaleziono), 1 błąd (--identify: nic nie "
            "odpowiedziało),\n  2 odmówiono, 3 przerwano, 4 nie można otworzyć portu, 5 pakiet odrzucony, 64 "
            "złe użycie")
      << "\n";
  return code;
}

// Makes a whole table for one lookup, so that the answer comes from the same rows Parse uses.
bool OptionTakesValue(const std::string& name) {
  TOptions ignored;
  return OptionTable(ignored).TakesValue(name);
}

// Reads the arguments; answers what is wrong with them, or nothing.
std::string Parse(const std::vector<std::string>& args, TOptions& o) {
  // After a fault `o` may be partly filled, so a caller should use it only when the answer is
  // empty.
  if (std::string problem = OptionTable(o).Parse(args); !problem.empty()) return problem;
  // Help and version end the checks here, so they work even beside options that would clash below.
  if (o.help || o.version) return {};
  using F = TUsageFault;
  // Must come before the demand for a port, since listing the ports is done without one.
  if (o.listPorts) return o.port.empty() && !o.demo ? std::string() : UsageFaultText(F::ListPortsAlone);
  // Past this line and the next, either a demonstration or at least one port is set, never both;
  // the checks below build on that.
  if (o.demo && !o.port.empty()) return UsageFaultText(F::DemoAndPort);
  if (!o.demo && o.port.empty()) return UsageFaultText(F::NoPort);
  if (o.identify && o.answer != TAnswer::Ask) return UsageFaultText(F::IdentifyWritesNothing);
  if (o.repeat && (o.demo || o.identify)) return UsageFaultText(F::RepeatOnAPort);
  if (o.count != 0 && !o.repeat) return UsageFaultText(F::CountForRepeat);
  // These options describe one bench on one adapter, so they need --repeat and exactly one port.
  // --parent-channel is not held to this, as a child working for one port of several gets it too.
  if ((o.events || o.tile != 0 || !o.handled.empty()) && (!o.repeat || o.ports.size() != 1))
    return UsageFaultText(F::TileForRepeat);
  if (!o.signature.empty() && o.package.empty()) return UsageFaultText(F::SignatureForPackage);
  // Only the plain --demo takes kDemoPace; with --fast-demo the scale given, or the default 1,
  // stays. "--demo --time-scale 1" passes, because 1 cannot be told from the default.
  if (o.demo && !o.demoFast) {
    // The demonstration's module and clock keep one pace together.
    if (o.timeScale != 1) return UsageFaultText(F::DemoPace);
    o.timeScale = kDemoPace;
  }
  // A faster clock would cut a real module's erase short: only a simulated
  // module, which lives on a pseudo-terminal, may be run faster.
  for (const std::string& port : o.ports)
    if (o.timeScale > 1 && !IsPseudoTerminal(port)) return UsageFaultText(F::TimeScaleSimulated, port);
  // Two runs on one device would erase it twice and write it in turns.
  if (const auto shared = SharedDevice(o.ports)) return UsageFaultText(F::SameDevice, shared->first, shared->second);
  // A demonstration has no ports, so neither the loop nor the device comparison above can refuse
  // the scale it was just given.
  return {};
}

// 64 is the code the usage text lists for misuse, and also the default of Usage.
int UsageError(const std::string& problem) {
  std::cerr << "vornflash-cli: " << problem << "\n" << Tr("Cli", "Więcej: vornflash-cli --help") << "\n";
  return 64;
}

// The order matters: first what the path is, then whether it is a file the run reads, and only
// then the opening, which leaves a new file behind.
std::string OutputFileProblem(const std::string& what, const std::string& log, const std::string& package,
                              const std::vector<std::string>& reads) {
  namespace fs = std::filesystem;
  const fs::path path = PathFromUtf8(log);
  std::error_code ec;
  // The form with an error_code does not throw. A path that is missing, or whose status cannot be
  // read, counts as not existing here; the opening below then creates it or gives the system's
  // reason.
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status))
      return Fill(fs::is_directory(status) ? Tr("Cli", "%1 %2 to folder, a nie plik")
                                           : Tr("Cli", "%1 %2 nie jest zwykłym plikiem"),
                  what, log);
    // Identity is compared instead of the path's text, so another spelling of the package's path
    // is still recognised.
    const auto identity = IdentityOf(log);
    if (identity && !package.empty() && IdentityOf(package) == identity)
      return Fill(Tr("Cli", "%1 %2 to plik pakietu %3"), what, log, package);
    if (identity)
      for (const std::string& read : reads)
        if (IdentityOf(read) == identity)
          return Fill(Tr("Cli", "%1 %2 to plik, który program czyta: %3"), what, log, read);
  }
  // Append mode creates a missing file but never truncates an existing one, so report lines from
  // earlier runs survive this trial.
  std::FILE* file = OpenFile(log, "ab");
  if (file == nullptr)
    return Fill(Tr("Cli", "%1 %2 nie może być zapisany: %3"), what, log, SystemSays(std::strerror(errno)));
  std::fclose(file);
  return {};
}
