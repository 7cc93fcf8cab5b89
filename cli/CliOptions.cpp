#include "CliOptions.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <algorithm>

#include "FileSystem.h"
#include "PortNames.h"
#include "SimDevice.h"

int Usage(std::ostream& out, int code) {
  out << "usage:\n"
         "  vornflash-cli --port DEVICE [--package FILE] [--yes | --no | --only-if-newer] [--log FILE]\n"
         "                [--report FILE] [--expect-sha256 HEX] [--quiet]\n"
         "  vornflash-cli --port DEVICE... --repeat [--count N] [--only-if-newer | --yes | --no] ...\n"
         "  vornflash-cli --demo [--package FILE] [--yes | --no] [--log FILE] [--report FILE] [--quiet]\n"
         "  vornflash-cli --fast-demo [--time-scale N] ...\n"
         "  vornflash-cli --identify --port DEVICE [--report FILE]\n"
         "  vornflash-cli --list-ports\n"
         "  vornflash-cli --help | --version\n"
         "  --demo programs a module simulated inside the program (no port, no hardware), at a pace\n"
         "         a watcher can follow: a real run of 80 s and more in about 20 s\n"
         "  --fast-demo the same at full speed (a few seconds)\n"
         "  --identify finds the module and says what it runs; nothing is erased or written\n"
         "  --report FILE appends one JSON line per run: the module, the package, the result\n"
         "  --only-if-newer answers the version question: Yes when the package is newer, else No\n"
         "  --repeat programs module after module on the port (a service bench): each one once it\n"
         "           answers, then waits until it is unplugged; until Ctrl-C or --count N programmed\n"
         "  --port given more than once programs on every port at the same time, one process a port;\n"
         "         the log of each goes to FILE with the port's name added; exit 0 only when all did\n"
         "  --expect-sha256 HEX refuses a package with another SHA-256 (exit 5) before anything is sent\n"
         "  --lang pl|en the language of the steps and the question (default: the system's)\n"
         "  --time-scale N runs the protocol clock N times faster, for simulated modules only\n"
         "                 (--fast-demo, or a pseudo-terminal that vornsim serves)\n"
         "exit codes: 0 programmed (--identify: found), 1 error (--identify: nothing answered),\n"
         "            2 declined, 3 broken off, 4 port cannot be opened, 5 package refused, 64 wrong usage\n";
  return code;
}

namespace {

// A whole number from 1 written in at most `digits` digits.
bool CountFromOne(const std::string& text, std::size_t digits, unsigned& into) {
  if (text.empty() || text.size() > digits || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const unsigned long value = std::stoul(text);
  if (value == 0) return false;
  into = static_cast<unsigned>(value);
  return true;
}

}  // namespace

// Reads the arguments; answers what is wrong with them, or nothing.
std::string Parse(const std::vector<std::string>& args, TOptions& o) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string problem;
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        problem = a + " needs a value";
        return;
      }
      into = args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--port") {
      std::string port;
      value(port);
      if (problem.empty() && port.empty()) problem = "--port needs a device";
      if (problem.empty() && std::find(o.ports.begin(), o.ports.end(), port) != o.ports.end())
        problem = "--port given more than once with the same device " + port;
      if (problem.empty()) o.ports.push_back(port);
      if (problem.empty()) o.port = o.ports.front();
    } else if (a == "--repeat") {
      o.repeat = true;
    } else if (a == "--count") {
      std::string v;
      value(v);
      if (problem.empty() && !CountFromOne(v, 6, o.count))
        problem = "--count takes a whole number of modules from 1, not \"" + v + "\"";
    } else if (a == "--only-if-newer") {
      if (o.answer != TAnswer::Ask && o.answer != TAnswer::IfNewer)
        return "--only-if-newer answers the question itself: it takes no --yes or --no";
      o.answer = TAnswer::IfNewer;
    } else if (a == "--package") {
      value(o.package);
    } else if (a == "--log") {
      value(o.log);
      if (problem.empty() && o.log.empty()) problem = "--log needs a file name";
    } else if (a == "--report") {
      value(o.report);
      if (problem.empty() && o.report.empty()) problem = "--report needs a file name";
    } else if (a == "--expect-sha256") {
      value(o.expectSha256);
      for (char& c : o.expectSha256) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (problem.empty() &&
          (o.expectSha256.size() != 64 || o.expectSha256.find_first_not_of("0123456789abcdef") != std::string::npos))
        problem = "--expect-sha256 takes 64 hex digits, as sha256sum prints them";
    } else if (a == "--identify") {
      o.identify = true;
    } else if (a == "--yes" || a == "--no") {
      const TAnswer answer = a == "--yes" ? TAnswer::Yes : TAnswer::No;
      if (o.answer == TAnswer::IfNewer) return "--only-if-newer answers the question itself: it takes no --yes or --no";
      if (o.answer != TAnswer::Ask && o.answer != answer) return "--yes and --no cannot be given together";
      o.answer = answer;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--time-scale") {
      std::string v;
      value(v);
      if (problem.empty() && !CountFromOne(v, 3, o.timeScale))
        problem = "--time-scale takes a whole number from 1 to 999, not \"" + v + "\"";
    } else if (a == "--lang") {
      value(o.lang);
      if (problem.empty() && o.lang != "pl" && o.lang != "en")
        problem = "--lang takes pl or en, not \"" + o.lang + "\"";
    } else if (a == "--demo" || a == "--fast-demo") {
      o.demo = true;
      o.demoFast = o.demoFast || a == "--fast-demo";
    } else if (a == "--list-ports") {
      o.listPorts = true;
    } else if (a == "--parent-channel") {
      o.parentChannel = true;
    } else {
      problem = "unknown option " + a;
    }
    if (!problem.empty()) return problem;
  }
  if (o.help || o.version) return {};
  if (o.listPorts) return o.port.empty() && !o.demo ? std::string() : "--list-ports takes no port and no --demo";
  if (o.demo && !o.port.empty()) return "--demo and --port cannot be given together";
  if (!o.demo && o.port.empty()) return "no port: give --port DEVICE (or --demo)";
  if (o.identify && o.answer != TAnswer::Ask)
    return "--identify writes nothing: it takes no --yes, --no or --only-if-newer";
  if (o.repeat && (o.demo || o.identify))
    return "--repeat programs modules on a port: it takes no --demo or --identify";
  if (o.count != 0 && !o.repeat) return "--count is for --repeat";
  if (o.demo && !o.demoFast) {
    // The demonstration's module and clock keep one pace together.
    if (o.timeScale != 1) return "--demo keeps its own pace: --time-scale goes with --fast-demo";
    o.timeScale = kDemoPace;
  }
  // A faster clock would cut a real module's erase short: only a simulated
  // module, which lives on a pseudo-terminal, may be run faster.
  for (const std::string& port : o.ports)
    if (o.timeScale > 1 && !IsPseudoTerminal(port))
      return "--time-scale is for a simulated module only, and " + port + " is no pseudo-terminal";
  return {};
}

int UsageError(const std::string& problem) {
  std::cerr << "vornflash-cli: " << problem << "\nTry 'vornflash-cli --help' for more.\n";
  return 64;
}

std::string OutputFileProblem(const std::string& what, const std::string& log, const std::string& package) {
  namespace fs = std::filesystem;
  const fs::path path = PathFromUtf8(log);
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status))
      return "the " + what + " " + log + " names " + (fs::is_directory(status) ? "a folder" : "something") +
             ", not a file";
    if (!package.empty() && fs::equivalent(path, PathFromUtf8(package), ec))
      return "the " + what + " " + log + " is the package file " + package;
  }
  std::FILE* file = OpenFile(log, "ab");
  if (file == nullptr) return "the " + what + " " + log + " cannot be written: " + std::strerror(errno);
  std::fclose(file);
  return {};
}
