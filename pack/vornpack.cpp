// vornpack: describe, verify and build firmware packages.
#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "StandardStreams.h"
#include "Console.h"
#include "FileSystem.h"
#include "PackageBuilder.h"
#include "ModuleProtocol.h"
#include "OptionTable.h"
#include "RcDane.h"
#include "Sha256.h"
#include "UFlasher.h"
#include "CheckSignature.h"
#include "PrintableText.h"

namespace {

constexpr int kUsage = 64;

// What build is asked to make.
struct TBuildRequest {
  TBuildParameters Params;
  std::string Image, Out, Stamp;
  bool HaveVersion = false, HaveDevType = false, Force = false;
};

// build's options: each row reads one into the request.
TOptionTable BuildOptions(TBuildRequest& r) {
  const auto text = [](std::string& into, bool* given = nullptr) {
    return [&into, given](const std::string& value) {
      into = value;
      if (given) *given = true;
      return std::string();
    };
  };
  // A number of at most 12 digits in `base`, no larger than `most`.
  const auto number = [](const std::string& value, int base, unsigned long long most, unsigned long long& into) {
    const char* digits = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
    if (value.empty() || value.size() > 12 || value.find_first_not_of(digits) != std::string::npos) return false;
    into = std::stoull(value, nullptr, base);
    return into <= most;
  };
  return TOptionTable({
      {"--version", "D.DD", "the package's version, as the module will report it",
       text(r.Params.Version, &r.HaveVersion)},
      {"--stamp", "SECONDS|YYYY-MM-DD", "the package's date", text(r.Stamp)},
      {"--devtype", "4", "the device type the package is for", text(r.Params.DevType, &r.HaveDevType)},
      {"--image", "FILE", "the module's memory image to write", text(r.Image)},
      {"--address", "HEX", "where the image starts in the module's memory (default 0)",
       [&r, number](const std::string& v) {
         unsigned long long n = 0;
         if (!number(v, 16, 0xFFFFFF, n)) return "--address takes a 24-bit hex number, not \"" + v + "\"";
         r.Params.Address = static_cast<std::uint32_t>(n);
         return std::string();
       }},
      {"--record-data", "N", "data bytes a record carries",
       [&r, number](const std::string& v) {
         unsigned long long n = 0;
         if (!number(v, 10, 1000, n)) return "--record-data takes a number of bytes, not \"" + v + "\"";
         r.Params.RecordData = static_cast<int>(n);
         return std::string();
       }},
      {"--seed", "N", "the seed of the records' keys (the same seed, the same package)",
       [&r, number](const std::string& v) {
         unsigned long long n = 0;
         if (!number(v, 10, ~0ULL, n)) return "--seed takes a number, not \"" + v + "\"";
         r.Params.Seed = n;
         return std::string();
       }},
      {"--force", "", "builds a package for another device type too",
       [&r](const std::string&) {
         r.Force = true;
         return std::string();
       }},
      {"-o", "OUT", "the package file to write", text(r.Out)},
  });
}

int Usage(std::ostream& out = std::cerr, int code = kUsage) {
  out << "usage:\n"
         "  vornpack info FILE [--trusted-key FILE]... [--signature FILE]\n"
         "                          what the package holds, its SHA-256, its signature and every check\n"
         "  vornpack verify FILE [--trusted-key FILE]... [--signature FILE]\n"
         "                          the same verdict, silent\n"
         "  vornpack build --version D.DD --stamp SECONDS|YYYY-MM-DD --devtype 4 --image FILE\n"
         "                 [--address HEX] [--record-data N] [--seed N] [--force] -o OUT\n"
         "  vornpack export-builtin OUT\n"
         "  vornpack --help | --version\n"
         "build's options:\n";
  TBuildRequest ignored;
  BuildOptions(ignored).Print(out);
  return code;
}

int UsageError(const std::string& problem) {
  std::cerr << "vornpack: " << problem << "\nTry 'vornpack --help' for more.\n";
  return kUsage;
}

// Reads an image file; no image larger than the module's 24-bit address
// space can be written, so a bigger file is refused before it is read.
bool ReadImage(const std::string& path, TBytes& bytes) {
  std::ifstream in(PathFromUtf8(path), std::ios::binary | std::ios::ate);
  if (!in) {
    std::cerr << "vornpack: cannot open " << path << ": " << std::strerror(errno) << "\n";
    return false;
  }
  const std::streamoff size = in.tellg();
  constexpr std::streamoff kMaxImage = std::streamoff{1} << 24;
  if (size > kMaxImage) {
    std::cerr << "vornpack: " << path << " is " << size << " bytes, more than the module's " << kMaxImage
              << "-byte address space\n";
    return false;
  }
  bytes.resize(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)));
  in.seekg(0);
  if (size < 0 || !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    std::cerr << "vornpack: cannot read " << path << ": " << std::strerror(errno) << "\n";
    return false;
  }
  return true;
}

bool WriteFile(const std::string& path, const TBytes& bytes) {
  std::ofstream out(PathFromUtf8(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "vornpack: cannot write " << path << ": " << std::strerror(errno) << "\n";
    return false;
  }
  return true;
}

std::string StampDate(const std::string& stamp) {
  const long long seconds = TextToInt(stamp, -1);
  if (seconds < 0) return "not a number of seconds";
  if (seconds > 253402300799) return "after the year 9999";
  using namespace std::chrono;
  const sys_seconds t{std::chrono::seconds{seconds}};
  const auto day = floor<days>(t);
  const year_month_day date{day};
  const hh_mm_ss time{t - day};
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld UTC", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                static_cast<long>(time.seconds().count()));
  return text;
}

// Loads the package the way the program does and reports on each check it
// reached.
int Info(const std::string& path, bool quiet, const TTrust& trust) {
  TBytes bytes;
  TPackageScan scan;
  std::string error;
  if (!ReadPackageFile(path, bytes, scan, error)) {
    std::cerr << "vornpack: " << Printable(error) << "\n";
    return 1;
  }
  bool loaded = false;
  if (scan.Fault == TPackageFault::None) {
    TFirmWare firmware;
    loaded = firmware.loadFromBytes(bytes, 0, path);
    scan = ScanPackage(bytes);
  }

  const std::string fingerprint = Sha256Hex(bytes.data(), bytes.size());
  // The signature of the bytes read, as the programs check it.
  const TSignatureCheck signature = CheckSignature(bytes, path, trust);
  const bool signatureOk = signature.State != TSignatureState::Refused;
  const bool dated = StampDate(scan.Stamp).find("UTC") != std::string::npos;
  if (!quiet) {
    using F = TPackageFault;
    const F fault = scan.Fault;
    const bool headerOk = fault != F::TooLarge && fault != F::HeaderTruncated && fault != F::HeaderCheck;
    const bool recordsRead = headerOk && fault != F::DeviceType;
    std::size_t dataBytes = 0;
    for (const TLDane& record : scan.Records) dataBytes += RecordDataLength(record);
    auto check = [](const char* name, bool ok) { std::cout << name << (ok ? "ok" : "FAILED") << "\n"; };
    // Every text from the file is shown, never obeyed by the terminal.
    std::cout << "file:               " << Printable(path) << "\n"
              << "package bytes:      " << scan.Size << "\n"
              << "sha-256:            " << fingerprint << "\n"
              << "signature:          " << Printable(signature.Account) << "\n";
    if (headerOk) {
      std::cout << "version:            " << Printable(scan.Version) << "\n"
                << "stamp:              " << Printable(scan.Stamp) << " (" << StampDate(scan.Stamp) << ")\n"
                << "device type:        " << Printable(scan.DevType) << "\n";
    }
    if (recordsRead) {
      std::cout << "records:            " << scan.Records.size() << (fault == F::None ? "" : " before the fault")
                << "\n"
                << "data bytes:         " << dataBytes << "\n";
    }
    if (signature.State != TSignatureState::NoKey) check("signature:          ", signatureOk);
    check("size within limit:  ", fault != F::TooLarge);
    if (fault != F::TooLarge) check("header complete:    ", fault != F::HeaderTruncated);
    if (fault != F::TooLarge && fault != F::HeaderTruncated) check("header check byte:  ", fault != F::HeaderCheck);
    if (headerOk) {
      check("device type 4:      ", fault != F::DeviceType);
      // The programs accept such a header but cannot show its date next to
      // the module's in the version question.
      check("stamp is a date:    ", dated);
    }
    if (recordsRead) {
      check("records complete:   ", fault != F::RecordTruncated);
      check("record check bytes: ", fault != F::RecordCheck);
      const bool walked = fault != F::RecordTruncated && fault != F::RecordCheck;
      if (walked) {
        check("end mark last only: ", fault != F::EndMarkEarly);
        if (fault != F::EndMarkEarly) {
          check("has records:        ", fault != F::NoRecords);
          if (fault != F::NoRecords) check("ends on end mark:   ", fault != F::EndMarkMissing);
        }
      }
    }
  }
  if (!loaded) {
    std::cerr << "vornpack: " << Printable(path) << ": " << Printable(DescribeFault(scan)) << "\n";
    return 1;
  }
  if (!signatureOk) {
    std::cerr << "vornpack: " << Printable(path) << ": " << Printable(signature.Account) << "\n";
    return 1;
  }
  if (!dated && !quiet)
    std::cerr << "vornpack: " << Printable(path) << ": the stamp \"" << Printable(scan.Stamp)
              << "\" is no date the programs can show; the version question will lack it\n";
  return 0;
}

// The programs order a package against a module by the digits of its
// version, the module's three digits V0 V1 V2 against "V0.V1V2": any other
// form compares on another scale ("2.0" reads as 20, older than 1.04).
bool VersionOrderable(const std::string& version) {
  return version.size() == 4 && std::isdigit(static_cast<unsigned char>(version[0])) && version[1] == '.' &&
         std::isdigit(static_cast<unsigned char>(version[2])) && std::isdigit(static_cast<unsigned char>(version[3]));
}

// A stamp is seconds since 1970 (UTC); a date YYYY-MM-DD is taken as its
// midnight, and the operator is told so. Empty when neither.
std::string StampSeconds(const std::string& text) {
  if (!text.empty() && text.size() <= 12 && text.find_first_not_of("0123456789") == std::string::npos)
    return StampDate(text).find("UTC") != std::string::npos ? text : std::string();
  int y = 0, m = 0, d = 0;
  char rest = 0;
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &rest) != 3) return {};
  using namespace std::chrono;
  const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  if (!date.ok() || y < 1970) return {};
  const std::string seconds = std::to_string(sys_days{date}.time_since_epoch().count() * 86400LL);
  std::cerr << "vornpack: stamp " << text << " taken as " << seconds << " (" << StampDate(seconds) << ")\n";
  return seconds;
}

int Build(const std::vector<std::string>& args) {
  TBuildRequest r;
  if (const std::string problem = BuildOptions(r).Parse(args, 0); !problem.empty())
    return UsageError("build: " + problem);
  TBuildParameters& params = r.Params;
  const std::string &image = r.Image, &out = r.Out, &stamp = r.Stamp;
  const bool haveVersion = r.HaveVersion, haveDevType = r.HaveDevType, force = r.Force;
  for (const auto& [given, name] : {std::pair{haveVersion, "--version"},
                                    {!stamp.empty(), "--stamp"},
                                    {haveDevType, "--devtype"},
                                    {!image.empty(), "--image"},
                                    {!out.empty(), "-o"}})
    if (!given) return UsageError(std::string("build: ") + name + " is missing");
  if (!VersionOrderable(params.Version))
    return UsageError("build: the version \"" + params.Version +
                      "\" would be ordered wrongly against a module's: write it as D.DD (1.06, 2.00)");
  params.Stamp = StampSeconds(stamp);
  if (params.Stamp.empty())
    return UsageError("build: the stamp \"" + stamp + "\" is neither seconds since 1970 nor a date YYYY-MM-DD");
  if (params.DevType != std::to_string(module::kDeviceType) && !force)
    return UsageError("build: the programs write device type " + std::to_string(module::kDeviceType) + ", not \"" +
                      params.DevType + "\" (--force builds it anyway)");
  TBytes bytes;
  if (!ReadImage(image, bytes)) return 1;
  try {
    return WriteFile(out, BuildPackage(params, bytes)) ? 0 : 1;
  } catch (const std::invalid_argument& e) {
    std::cerr << "vornpack: " << e.what() << "\n";
    return kUsage;
  }
}

}  // namespace

int main(int argc, char** argv) {
  EnsureStandardStreams();
  PrepareConsole();
  std::vector<std::string> args = ProgramArguments(argc, argv);
  args.erase(args.begin());
  if (args.empty()) return UsageError("no command: info, verify, build or export-builtin");
  const std::string command = args[0];
  args.erase(args.begin());
  if ((command == "--help" || command == "-h") && args.empty()) return Usage(std::cout, 0);
  if (command == "--version" && args.empty()) {
    std::cout << "vornpack " << VORN_VERSION << " (built-in package " << BuiltinPackageVersion() << ")\n";
    return 0;
  }
  if ((command == "info" || command == "verify") && !args.empty()) {
    // FILE, then the keys to trust beside the system's and the program's folders.
    TTrust trust;
    for (std::size_t i = 1; i < args.size(); i += 2) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return UsageError(args[i] + " needs a file name");
      if (args[i] == "--trusted-key")
        trust.KeyFiles.push_back(args[i + 1]);
      else if (args[i] == "--signature")
        trust.SignatureFile = args[i + 1];
      else
        return UsageError(command + " takes exactly one file, then --trusted-key FILE or --signature FILE, not " +
                          args[i]);
    }
    return Info(args[0], command == "verify", trust);
  }
  if (command == "build") return Build(args);
  if (command == "export-builtin" && args.size() == 1) {
    const auto bytes = RcDaneBytes();
    return WriteFile(args[0], TBytes(bytes.begin(), bytes.end())) ? 0 : 1;
  }
  if (command == "info" || command == "verify" || command == "export-builtin")
    return UsageError(command + " takes exactly one file");
  return UsageError("unknown command " + command);
}
