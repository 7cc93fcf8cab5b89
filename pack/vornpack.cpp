// vornpack: describe, verify and build firmware packages.
#include <algorithm>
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
#include "MessageHook.h"
#include "PackageBuilder.h"
#include "RcDane.h"
#include "UFlasher.h"

namespace {

constexpr int kUsage = 64;

int Usage(std::ostream& out = std::cerr, int code = kUsage) {
  out << "usage:\n"
         "  vornpack info FILE\n"
         "  vornpack verify FILE\n"
         "  vornpack build --version TEXT --stamp SECONDS --devtype TEXT --image FILE\n"
         "                 [--address HEX] [--record-data N] [--seed N] -o OUT\n"
         "  vornpack export-builtin OUT\n"
         "  vornpack --help | --version\n";
  return code;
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
int Info(const std::string& path, bool quiet) {
  TBytes bytes;
  TPackageScan scan;
  std::string error;
  if (!ReadPackageFile(path, bytes, scan, error)) {
    std::cerr << "vornpack: " << error << "\n";
    return 1;
  }
  std::string loaderMessage;
  bool loaded = false;
  if (scan.Fault == TPackageFault::None) {
    SetMessageHandler([&](const std::string& text) { loaderMessage = text; });
    TFirmWare firmware;
    loaded = firmware.loadFromBytes(bytes, 0, path);
    SetMessageHandler(nullptr);
    scan = ScanPackage(bytes);
  } else {
    loaderMessage = kBadPackageMessage;
  }

  if (!quiet) {
    using F = TPackageFault;
    const F fault = scan.Fault;
    const bool headerOk = fault != F::TooLarge && fault != F::HeaderTruncated && fault != F::HeaderCheck;
    const bool recordsRead = headerOk && fault != F::DeviceType;
    std::size_t dataBytes = 0;
    for (const TLDane& record : scan.Records) dataBytes += RecordDataLength(record);
    auto check = [](const char* name, bool ok) { std::cout << name << (ok ? "ok" : "FAILED") << "\n"; };
    std::cout << "file:               " << path << "\n"
              << "package bytes:      " << scan.Size << "\n";
    if (headerOk) {
      std::cout << "version:            " << scan.Version << "\n"
                << "stamp:              " << scan.Stamp << " (" << StampDate(scan.Stamp) << ")\n"
                << "device type:        " << scan.DevType << "\n";
    }
    if (recordsRead) {
      std::cout << "records:            " << scan.Records.size() << (fault == F::None ? "" : " before the fault")
                << "\n"
                << "data bytes:         " << dataBytes << "\n";
    }
    check("size within limit:  ", fault != F::TooLarge);
    if (fault != F::TooLarge) check("header complete:    ", fault != F::HeaderTruncated);
    if (fault != F::TooLarge && fault != F::HeaderTruncated) check("header check byte:  ", fault != F::HeaderCheck);
    if (headerOk) check("device type 4:      ", fault != F::DeviceType);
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
    if (!loaderMessage.empty()) std::cerr << loaderMessage << "\n";
    std::cerr << "vornpack: " << path << ": " << DescribeFault(scan) << "\n";
    return 1;
  }
  return 0;
}

int Build(const std::vector<std::string>& args) {
  TBuildParameters params;
  std::string image, out;
  bool haveVersion = false, haveStamp = false, haveDevType = false;
  try {
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      if (i + 1 >= args.size()) return Usage();
      const std::string& v = args[++i];
      if (a == "--version")
        params.Version = v, haveVersion = true;
      else if (a == "--stamp")
        params.Stamp = v, haveStamp = true;
      else if (a == "--devtype")
        params.DevType = v, haveDevType = true;
      else if (a == "--image")
        image = v;
      else if (a == "--address")
        params.Address = static_cast<std::uint32_t>(std::stoul(v, nullptr, 16));
      else if (a == "--record-data")
        params.RecordData = std::stoi(v);
      else if (a == "--seed")
        params.Seed = std::stoull(v);
      else if (a == "-o")
        out = v;
      else
        return Usage();
    }
  } catch (const std::exception&) {
    return Usage();
  }
  if (!haveVersion || !haveStamp || !haveDevType || image.empty() || out.empty()) return Usage();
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
  std::vector<std::string> args = ProgramArguments(argc, argv);
  args.erase(args.begin());
  if (args.empty()) return Usage();
  const std::string command = args[0];
  args.erase(args.begin());
  if ((command == "--help" || command == "-h") && args.empty()) return Usage(std::cout, 0);
  if (command == "--version" && args.empty()) {
    std::cout << "vornpack " << VORN_VERSION << " (built-in package " << BuiltinPackageVersion() << ")\n";
    return 0;
  }
  if ((command == "info" || command == "verify") && args.size() == 1) return Info(args[0], command == "verify");
  if (command == "build") return Build(args);
  if (command == "export-builtin" && args.size() == 1) {
    const auto bytes = RcDaneBytes();
    return WriteFile(args[0], TBytes(bytes.begin(), bytes.end())) ? 0 : 1;
  }
  return Usage();
}
