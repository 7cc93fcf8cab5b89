/*
 * Turns vornsim's command line into a TSimArguments and prints the usage text, both from one
 * option table, so an option added there is both read and listed. SimOptions builds that table for
 * a given TSimArguments, and its rows hold references into that object, which must outlive the
 * table. A row's handler checks its text and stores the result directly, answering an empty string
 * for success or the message to show. Numeric rows and the parts of a version share one range
 * check, while dates and wrong-answer kinds have readers of their own.
 */
#include "SimArguments.h"

#include <charconv>
#include <cstdio>
#include <iomanip>
#include <sstream>

#include "OptionTable.h"

namespace {

// Upper limits for times (one hour) and for counts. Both fit the 32-bit fields they end up in, so
// the narrowing cast in Number loses nothing.
constexpr long long kLongestMs = 3600000, kMostTimes = 1000000;

// The whole of `text` as a number from `low` to `high` in `base`; a sign, a
// fraction, trailing text or a value outside the range is wrong usage,
// answered as what the option takes.
std::string NumberIn(const std::string& option, const std::string& text, long long low, long long high, long long& into,
                     int base = 10) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, into, base);
  // On overflow from_chars leaves `into` untouched, so the error code is tested before the range.
  // Requiring `stop == end` refuses "12ms", and in base 16 also "0x84", where reading stops at the
  // x; "84" is the accepted form. A number that parses but lies outside the range has already been
  // written to `into`, so callers pass a temporary.
  if (!text.empty() && error == std::errc() && stop == end && into >= low && into <= high) return {};
  std::ostringstream problem;
  // The base set here stays on for both limits, so a hex option reports "from 0 to FF" in the
  // digits the user has to type.
  problem << option << " takes " << (base == 16 ? "a hex number" : "a number") << " from " << std::uppercase
          << std::setbase(base) << low << " to " << high << ", not \"" << text << "\"";
  return problem.str();
}

// A row that reads a number of the range into `into`.
template <class T>
TOption Number(const char* name, const char* value, const char* help, T& into, long long low, long long high,
               int base = 10) {
  // `name` is kept as a bare pointer and `into` as a reference, so the name has to be a literal or
  // live as long as the row. The target changes only after the check passes; `low` and `high` must
  // fit T, because the cast checks nothing.
  return {name, value, help, [name, &into, low, high, base](const std::string& text) {
            long long n = 0;
            std::string problem = NumberIn(name, text, low, high, n, base);
            if (problem.empty()) into = static_cast<T>(n);
            return problem;
          }};
}

// `value` is what giving the option stores: false for the --no-... rows, whose fields start out
// true.
TOption Flag(const char* name, const char* help, bool& into, bool value = true) {
  return {name, "", help, [&into, value](const std::string&) {
            into = value;
            return std::string();
          }};
}

// Parts are stored as they are read, so a bad third part leaves the first two already changed.
std::string ReadVersion(const std::string& text, TModuleSimOptions& m) {
  const std::string problem = "--version takes A.B.C, each 0 to 255, as 1.0.4, not \"" + text + "\"";
  std::istringstream parts(text);
  std::string part;
  int n = 0;
  for (; n < 3 && std::getline(parts, part, '.'); ++n) {
    long long value = 0;
    if (!NumberIn("--version", part, 0, 255, value).empty()) return problem;
    m.Version[n] = static_cast<std::uint8_t>(value);
  }
  return n == 3 && parts.eof() ? std::string() : problem;
}

std::string ReadDate(const std::string& text, TModuleSimOptions& m) {
  // Catches trailing text: "2024-05-17x" converts four items instead of three and is refused. The
  // scan writes straight into the options, even when the date is then refused.
  char rest = 0;
  // The reply carries the date in BCD: no year past 9999, no month or day past what two digits hold.
  if (std::sscanf(text.c_str(), "%d-%d-%d%c", &m.Year, &m.Month, &m.Day, &rest) != 3 || m.Year < 0 || m.Year > 9999 ||
      m.Month < 1 || m.Month > 12 || m.Day < 1 || m.Day > 31)
    return "--date takes YYYY-MM-DD, month 1 to 12 and day 1 to 31, not \"" + text + "\"";
  return {};
}

std::string ReadWrongAnswer(const std::string& kind, TModuleSimOptions& m) {
  using W = TModuleSimOptions::TWrongAnswer;
  const std::pair<const char*, W> kinds[] = {{"ones", W::AllOnes},       {"other-address", W::OtherAddress},
                                             {"other-key", W::OtherKey}, {"previous", W::Previous},
                                             {"random", W::Random},      {"near", W::Near}};
  for (const auto& [name, answer] : kinds) {
    if (kind != name) continue;
    m.WrongAnswer = answer;
    // A kind alone would never strike with a count of 0, so it brings its own default. A nonzero
    // count set earlier is kept, and one set later overwrites the 5.
    if (m.WrongAnswerEvery == 0) m.WrongAnswerEvery = 5;
    return {};
  }
  return "--wrong-answer takes ones, other-address, other-key, previous, random or near, not \"" + kind + "\"";
}

// The lambdas capture through `m`, itself a reference, so they refer to `a.Module` and stay valid
// after this function returns.
TOptionTable SimOptions(TSimArguments& a) {
  TModuleSimOptions& m = a.Module;
  // Makes a handler that accepts any text unchecked; a file name is not tested here.
  const auto text = [](std::string& into) {
    return [&into](const std::string& value) {
      into = value;
      return std::string();
    };
  };
  // Defaults quoted in the help texts (5, 3000, 2000) are written by hand and must follow the
  // values in TModuleSimOptions and ReadWrongAnswer.
  return TOptionTable({
      Number("--address", "N", "the module's address, 0 to 15", m.Address, 0, 15),
      Flag("--no-app", "a module with no program: only its boot loader answers", m.HasApplication, false),
      Flag("--no-module", "no module on the line: nothing answers", m.Present, false),
      {"--version", "A.B.C", "the version the module's program reports",
       [&m](const std::string& v) { return ReadVersion(v, m); }},
      {"--date", "YYYY-MM-DD", "the date the module's program reports",
       [&m](const std::string& v) { return ReadDate(v, m); }},
      Number("--devtype", "N", "the device type the program reports", m.DeviceType, 0, 255),
      Number("--loader-byte", "HEX", "the boot loader's version byte", m.LoaderByte, 0, 0xFF, 16),
      Number("--erase-ms", "N", "how long the erase takes", m.EraseMs, 0, kLongestMs),
      Number("--drop-reply-every", "N", "drops every N-th reply", m.DropReplyEvery, 0, kMostTimes),
      Flag("--clear-bit7", "clears the top bit of every byte it sends", m.ClearBit7),
      Number("--die-after-records", "N", "goes silent for good after N records", m.DieAfterRecords, 0, kMostTimes),
      Flag("--line-rate", "takes and sends bytes at the line's pace (and measures the writing)", m.LineRate),
      Number("--adapter-latency-ms", "N",
             "behind a USB adapter with an N ms latency timer: its bytes reach the program when 62 have "
             "gathered, else N ms after the adapter's previous delivery",
             m.AdapterLatencyMs, 0, kLongestMs),
      Number("--double-ack-ms", "MAX", "sends a record's answer twice, the copy up to MAX ms later", m.DoubleAckMs, 0,
             kLongestMs),
      {"--wrong-answer", "KIND", "answers a record wrongly: ones|other-address|other-key|previous|random|near",
       [&m](const std::string& v) { return ReadWrongAnswer(v, m); }},
      Number("--wrong-answer-every", "N", "with --wrong-answer: every N-th record (default 5)", m.WrongAnswerEvery, 0,
             kMostTimes),
      Number("--freeze-every", "N", "freezes after every N-th record, for --freeze-ms", m.FreezeEvery, 0, kMostTimes),
      Number("--freeze-ms", "N", "how long a freeze lasts", m.FreezeMs, 0, kLongestMs),
      Flag("--silent-restart", "restarts without answering the restart", m.SilentRestart),
      Number("--start-ms", "N", "after its restart the new program answers only N ms later", m.StartMs, 0, kLongestMs),
      Number("--erase-noise", "BYTES_PER_S", "sends noise while it erases", m.EraseNoisePerSecond, 0, kMostTimes),
      Number("--modules", "N", "a service bench: N modules in turn (see below)", m.Modules, 0, kMostTimes),
      Number("--stay-ms", "N", "on a bench: how long a handled module stays plugged (default 3000)", m.StayMs, 0,
             kLongestMs),
      Number("--away-ms", "N", "on a bench: how long the line is empty between modules (default 2000)", m.AwayMs, 0,
             kLongestMs),
      {"--expect-package", "FILE", "the package it is to be written with: the summary compares its memory",
       text(a.ExpectPackage)},
      {"--json", "FILE", "writes a summary of what it heard and did at its end", text(a.Json)},
      Flag("--exit-with-parent", "ends when the program that started it ends", a.ExitWithParent),
      Flag("--help", "this text", a.Help),
      Flag("-h", "", a.Help),
  });
}

}  // namespace

// Handlers store as they go, so after a non-empty answer `into` may be partly filled and should
// not be used.
std::string ParseSimArguments(const std::vector<std::string>& args, TSimArguments& into) {
  return SimOptions(into).Parse(args);
}

void PrintSimUsage(std::ostream& out) {
  out << "usage: vornsim [OPTION]...\n"
         "       vornsim --help | --version\n"
         "Plays a VORN module on a new pseudo-terminal, whose device it prints first.\n";
  // Printing runs no handler, but the rows need an object for their references to bind to.
  TSimArguments ignored;
  SimOptions(ignored).Print(out);
  // These limits repeat kLongestMs, kMostTimes and the byte ranges of the table as plain text;
  // change them together.
  out << "Times (ms) are 0 to 3600000, counts 0 to 1000000, --devtype, --loader-byte and the\n"
         "  version's parts 0 to 255; anything else is wrong usage.\n"
         "--modules N plays a service bench: N modules in turn; each answers after its restart with\n"
         "  the package's version (from --expect-package) for --stay-ms, is unplugged for --away-ms,\n"
         "  then the next one answers with --version. A module whose run failed stays --stay-ms\n"
         "  after the last frame to its boot loader; one only asked who it is, --stay-ms after its\n"
         "  first answer.\n";
}
