#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FixedText.h"
#include "PackageFacts.h"
#include "ModuleProtocol.h"
#include "UTools.h"

// One programming record: the key and the record text exactly as stored,
// still scrambled with that key.
struct TLDane {
  std::uint16_t Key = 0;
  TBytes Text;
};

// The package header after its two-byte key: 58 bytes scrambled as one
// piece. Its texts are padded with blanks; the last byte sums the others.
struct THeaderField {
  std::size_t Offset, Width;
};
inline constexpr std::size_t kHeaderBytes = 58;
inline constexpr std::size_t kHeaderCheckByte = 57;
inline constexpr THeaderField kHeaderVersion{0, 10};
inline constexpr THeaderField kHeaderStamp{10, 15};
inline constexpr THeaderField kHeaderDevType{25, 2};

// First plain byte of a record text: a data record, or the package's last.
inline constexpr std::uint8_t kDataRecordMark = 0x57;
inline constexpr std::uint8_t kLastRecordMark = 0x45;

// No package can be larger: every record but the last carries at least one
// byte of the module's 24-bit address space and costs at most 10 bytes for
// it, and the last record is at most 264 bytes. A bigger file is refused by
// its size before a byte of it is read.
inline constexpr std::uint64_t kMaxPackageBytes = 60 + (std::uint64_t{1} << 24) * 10 + 264;

struct TPackageScan {
  TPackageFault Fault = TPackageFault::None;
  std::uint64_t Size = 0;  // package bytes
  std::uint16_t HeaderKey = 0;
  std::string Version, Stamp, DevType;
  std::vector<TLDane> Records;  // complete only when Fault is None
  std::size_t FaultOffset = 0;  // package offset of the header or record at fault
  std::size_t FaultRecord = 0;  // index of the record at fault
};

TPackageScan ScanPackage(const TBytes& package);
// A reading's fault as a refusal's facts: Damaged, or OtherDevice for a
// sound package of another device type.
TPackageRefusal RefusalOf(const TPackageScan& scan, const std::string& file);

// Reads a package file whole; a file larger than any package is refused by
// its size (Fault TooLarge) without being read. On a failure to open or
// read, `unreadable` is the refusal (Unreadable) with the system's words.
bool ReadPackageFile(const std::string& path, TBytes& bytes, TPackageScan& sizeCheck, TPackageRefusal& unreadable);

// The number of data bytes a record carries (m, read from its head).
std::size_t RecordDataLength(const TLDane& record);

// The records of the loaded package, in package order.
extern std::vector<TLDane> LDaneList;

class TFirmWare {
 public:
  // Loads the package file `FileName` (read once, from the file opened), or
  // the built-in package RC_DANE when the name is empty: a name always means
  // its file, which is refused when it is not there (what a name that names
  // no file means is the front end's to say). True when the package is
  // complete and for device type 4; otherwise false, with refusedAs() and
  // refusal() saying why.
  bool loadFirmWare(const std::string& FileName);
  // The same checks on package bytes already in memory.
  bool loadFromBytes(const TBytes& package, std::uint8_t source, const std::string& fileName);
  TFirmInfo getInfo() const { return FInfo; }
  // The whole package last loaded, as read: what its fingerprint is taken of.
  const TBytes& bytes() const { return FBytes; }
  // Why the last load answered false, for the front ends to word: the
  // kind, and the facts (the fault and where, or the system's words); None
  // after a load that succeeded.
  TRefusedAs refusedAs() const { return FRefusal.Kind; }
  const TPackageRefusal& refusalFacts() const { return FRefusal; }

 private:
  void refuse(TPackageRefusal refusal);

  TFirmInfo FInfo;
  TPackageRefusal FRefusal;
  TBytes FBytes;
};

extern TFirmWare FirmWare;

// Text trimmed of leading and trailing bytes 0x00..0x20.
std::string TrimControl(std::string_view text);
// Decimal integer with an optional sign; `fallback` for anything else.
long long TextToInt(std::string_view text, long long fallback);
