#include "CommandLine.h"

#include "FileSystem.h"
#include "PortNames.h"

namespace {

bool IsWholeNumberAboveZero(const std::string& value, unsigned long& number) {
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

}  // namespace

std::string PortForNumber(const std::string& value) {
  unsigned long number = 0;
  if (!IsWholeNumberAboveZero(value, number)) return {};
  return PortNameForNumber(value, number);
}

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--add-port" && i + 1 < args.size()) {
      line.AddPorts.push_back(args[++i]);
      line.Port = line.AddPorts.back();
    } else if (arg == "--demo" || arg == "--fast-demo") {
      line.Demo = true;
      line.DemoFast = line.DemoFast || arg == "--fast-demo";
    } else if (arg == "--lang" && i + 1 < args.size()) {
      line.Language = args[++i];
    } else if (arg == "--screenshot" && i + 1 < args.size()) {
      line.Screenshot = args[++i];
    } else if (arg.size() >= 2 && UpperPrefix(arg) == "P=") {
      const std::string value = arg.substr(2);
      if (IsRegularFile(value))
        line.PackageFile = value;
      else if (!value.empty())
        line.MissingPackageFile = value;
    } else if (arg.size() >= 2 && UpperPrefix(arg) == "K=") {
      // A key named is trusted even when its file is missing, or when the
      // name is empty (a shortcut's unset variable): the package is then
      // refused with that reason, never written unchecked.
      line.TrustedKeys.push_back(arg.substr(2));
    } else if (arg.size() >= 2 && UpperPrefix(arg) == "C=") {
      const std::string port = PortForNumber(arg.substr(2));
      if (!port.empty()) line.Port = port;
    }
  }
  return line;
}
