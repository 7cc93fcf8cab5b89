#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FixedText.h"
#include "UTools.h"

// Description of a firmware package.
struct TFirmInfo {
  TFixedText<10> Version;
  TFixedText<20> Stamp;  // package date, decimal seconds since 1970-01-01
  TFixedText<2> DevType;
  std::uint8_t Source = 0;  // 0: read from a file, 1: built-in package
  TFixedText<255> FileName;
};

// One programming record: the key and the record text exactly as stored,
// still scrambled with that key.
struct TLDane {
  std::uint16_t Key = 0;
  TBytes Text;
};

inline constexpr int kPackageHeaderSize = 60;  // key and 58 scrambled bytes
inline constexpr int kDeviceType = 4;          // the module this program writes
inline const char* const kBadPackageMessage = "Wskazany plik nie jest prawidłowym plikiem";

// What a reading of package bytes found; the loader and the package tool
// share it so that both judge a package the same way.
enum class TPackageFault { None, HeaderTruncated, HeaderCheck, DeviceType, RecordTruncated, RecordCheck };

struct TPackageScan {
  TPackageFault Fault = TPackageFault::None;
  std::uint16_t HeaderKey = 0;
  std::string Version, Stamp, DevType;
  std::vector<TLDane> Records;  // complete only when Fault is None
  std::size_t FaultOffset = 0;  // package offset of the header or record at fault
  std::size_t FaultRecord = 0;  // index of the record at fault
};

TPackageScan ScanPackage(const TBytes& package);
// A plain English account of a fault, for the package tool.
std::string DescribeFault(const TPackageScan& scan);

// The number of data bytes a record carries (m, read from its head).
std::size_t RecordDataLength(const TLDane& record);

// The records of the loaded package, in package order.
extern std::vector<TLDane> LDaneList;

class TFirmWare {
 public:
  // Loads the package file `FileName`, or the built-in package RC_DANE when
  // no such file exists. True when the package is complete and for device
  // type 4; a damaged package shows kBadPackageMessage and answers false.
  bool loadFirmWare(const std::string& FileName);
  // The same checks on package bytes already in memory.
  bool loadFromBytes(const TBytes& package, std::uint8_t source, const std::string& fileName);
  TFirmInfo getInfo() const { return FInfo; }

 private:
  TFirmInfo FInfo;
  std::uint16_t FKey = 0;
};

extern TFirmWare FirmWare;

// Text trimmed of leading and trailing bytes 0x00..0x20.
std::string TrimControl(std::string_view text);
// Decimal integer with an optional sign; `fallback` for anything else.
long long TextToInt(std::string_view text, long long fallback);
