#include "UFlasher.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "FileSystem.h"
#include "Resources.h"

std::vector<TLDane> LDaneList;
TFirmWare FirmWare;

namespace {

// Reads the whole file, refusing by its size one that no package can be.
// On a failure `unreadable` holds the system's own reason, or tells a name
// that leads to no regular file.
bool ReadWholeFile(const std::string& path, TBytes& bytes, TPackageScan& sizeCheck, TPackageRefusal& unreadable) {
  const TFileRead read = ReadRegularFile(path, kMaxPackageBytes, bytes);
  sizeCheck.Size = read.Size;
  switch (read.Fault) {
    case TFileFault::None: return true;
    case TFileFault::TooLarge: sizeCheck.Fault = TPackageFault::TooLarge; return true;
    case TFileFault::NotAFile: unreadable.NotAFile = true; break;
    case TFileFault::Missing:
    case TFileFault::Unreadable: unreadable.SystemWords = read.SystemWords; break;
  }
  unreadable.Kind = TRefusedAs::Unreadable;
  unreadable.File = path;
  return false;
}

// A forward-only cursor over the package. It keeps a reference, so the bytes must outlive it, and
// a take that fails leaves the position where it was.
class TPackageReader {
 public:
  explicit TPackageReader(const TBytes& bytes) : FBytes(bytes) {}
  bool atEnd() const { return FPos >= FBytes.size(); }
  std::size_t position() const { return FPos; }
  bool take(std::size_t count, TBytes& out) {
    // FPos never passes the size, so this subtraction cannot wrap, whereas FPos + count could for
    // a huge count.
    if (FBytes.size() - FPos < count) return false;
    out.assign(FBytes.begin() + static_cast<std::ptrdiff_t>(FPos),
               FBytes.begin() + static_cast<std::ptrdiff_t>(FPos + count));
    FPos += count;
    return true;
  }
  bool takeKey(std::uint16_t& key) {
    TBytes two;
    if (!take(2, two)) return false;
    // The low byte comes first: 0x34 0x12 gives the key 0x1234.
    key = static_cast<std::uint16_t>(two[0] | (two[1] << 8));
    return true;
  }

 private:
  const TBytes& FBytes;
  std::size_t FPos = 0;
};

// The header must already be descrambled and reach at least to Offset + Width, since nothing here
// checks its length.
std::string HeaderField(const TBytes& header, THeaderField field) {
  return TrimControl(std::string_view(reinterpret_cast<const char*>(header.data()) + field.Offset, field.Width));
}

// Reads one record after its key. A record cut short or whose check byte
// fails is a fault: no damaged record may reach the module.
TPackageFault ReadLDane(TPackageReader& reader, std::uint16_t key, TLDane& record, std::uint8_t& mark) {
  TBytes head;
  if (!reader.take(3, head)) return TPackageFault::RecordTruncated;
  TBytes plain;
  // The length has to be known before the rest can be taken, so the three head bytes are
  // descrambled alone first. With m = 16 the body is 20 bytes, the text 23, and the record with
  // its key 25.
  Descramble(head, 1, key, plain);
  const std::size_t m = plain[2];
  TBytes body;
  if (!reader.take(m + 4, body)) return TPackageFault::RecordTruncated;
  record.Key = key;
  record.Text = head;
  record.Text.insert(record.Text.end(), body.begin(), body.end());
  // Descrambling starts over from the first text byte, as it did for the head, so the whole text
  // is passed and not the body alone.
  Descramble(record.Text, 1, key, plain);
  mark = plain[0];
  unsigned sum = 0;
  // The first two plain bytes, the mark among them, are outside the sum. The rest must add up to a
  // multiple of 256: if the others give 0x1F0, a check byte of 0x10 makes 0x200, which passes.
  for (std::size_t i = 2; i < plain.size(); ++i) sum += plain[i];
  return (sum & 0xFFu) == 0 ? TPackageFault::None : TPackageFault::RecordCheck;
}

}  // namespace

// Needs at least three text bytes; a record that came through ScanPackage has seven or more.
std::size_t RecordDataLength(const TLDane& record) {
  TBytes head;
  Descramble(TBytes(record.Text.begin(), record.Text.begin() + 3), 1, record.Key, head);
  return head[2];
}

std::string TrimControl(std::string_view text) {
  // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed, and
  // would be trimmed as well.
  auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!text.empty() && isControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && isControl(text.back())) text.remove_suffix(1);
  return std::string(text);
}

long long TextToInt(std::string_view text, long long fallback) {
  if (text.empty()) return fallback;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  // A lone sign is no number. Eighteen digits at most keep the value within long long, so the loop
  // below needs no overflow test.
  if (i == text.size() || text.size() - i > 18) return fallback;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return fallback;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

bool ReadPackageFile(const std::string& path, TBytes& bytes, TPackageScan& sizeCheck, TPackageRefusal& unreadable) {
  sizeCheck = TPackageScan{};
  bytes.clear();
  unreadable = {};
  return ReadWholeFile(path, bytes, sizeCheck, unreadable);
}

TPackageRefusal RefusalOf(const TPackageScan& scan, const std::string& file) {
  TPackageRefusal r;
  r.Kind = scan.Fault == TPackageFault::DeviceType ? TRefusedAs::OtherDevice : TRefusedAs::Damaged;
  r.File = file;
  r.Fault = scan.Fault;
  r.Size = scan.Size;
  r.Record = scan.FaultRecord;
  r.Offset = scan.FaultOffset;
  r.DevType = scan.DevType;
  return r;
}

void TFirmWare::refuse(TPackageRefusal refusal) { FRefusal = std::move(refusal); }

bool TFirmWare::loadFirmWare(const std::string& FileName) {
  FInfo.Source = 0;
  refuse({});
  TBytes bytes;
  std::string fileName;
  if (!FileName.empty()) {
    TPackageRefusal unreadable;
    TPackageScan sizeCheck;
    if (!ReadWholeFile(FileName, bytes, sizeCheck, unreadable)) {
      refuse(std::move(unreadable));
      return false;
    }
    if (sizeCheck.Fault != TPackageFault::None) {
      FInfo = TFirmInfo{};
      FInfo.FileName = FileName;
      refuse(RefusalOf(sizeCheck, FileName));
      return false;
    }
    fileName = FileName;
  } else {
    const auto resource = FindResource("RC_DANE");
    if (resource.empty()) {
      TPackageRefusal none;
      none.Kind = TRefusedAs::NoBuiltin;
      refuse(std::move(none));
      return false;
    }
    bytes.assign(resource.begin(), resource.end());
  }
  const std::uint8_t source = fileName.empty() ? 1 : 0;
  return loadFromBytes(bytes, source, fileName);
}

TPackageScan ScanPackage(const TBytes& package) {
  TPackageScan scan;
  scan.Size = package.size();
  if (scan.Size > kMaxPackageBytes) {
    scan.Fault = TPackageFault::TooLarge;
    return scan;
  }
  TPackageReader reader(package);
  TBytes scrambled;
  if (!reader.takeKey(scan.HeaderKey) || !reader.take(kHeaderBytes, scrambled)) {
    scan.Fault = TPackageFault::HeaderTruncated;
    return scan;
  }
  TBytes header;
  Descramble(scrambled, 1, scan.HeaderKey, header);
  unsigned sum = 0;
  for (std::size_t i = 0; i < kHeaderCheckByte; ++i) sum += header[i];
  // Unlike a record's sum, this one leaves the check byte out and compares with it: a sum of
  // 0x1234 needs 0x34.
  if ((sum & 0xFFu) != header[kHeaderCheckByte]) {
    scan.Fault = TPackageFault::HeaderCheck;
    return scan;
  }
  scan.Version = HeaderField(header, kHeaderVersion);
  scan.Stamp = HeaderField(header, kHeaderStamp);
  scan.DevType = HeaderField(header, kHeaderDevType);
  // Compared as a number, so "04" equals "4", and text that is no number becomes -1. The scan
  // stops here before any record is read.
  if (TextToInt(scan.DevType, -1) != module::kDeviceType) {
    scan.Fault = TPackageFault::DeviceType;
    return scan;
  }
  std::uint8_t mark = 0;
  std::size_t markOffset = 0;
  while (!reader.atEnd()) {
    // mark still belongs to the previous record. With marks 0x57, 0x45, 0x57 the third pass stops
    // here and blames record 1, the one marked as last.
    if (mark == kLastRecordMark) {
      // The record before this one said it was the last.
      scan.Fault = TPackageFault::EndMarkEarly;
      scan.FaultOffset = markOffset;
      scan.FaultRecord = scan.Records.size() - 1;
      return scan;
    }
    // The place is noted before reading, so a return on a fault below already points at the start
    // of this record, key included.
    scan.FaultOffset = markOffset = reader.position();
    scan.FaultRecord = scan.Records.size();
    std::uint16_t key = 0;
    TLDane record;
    scan.Fault = reader.takeKey(key) ? ReadLDane(reader, key, record, mark) : TPackageFault::RecordTruncated;
    if (scan.Fault != TPackageFault::None) return scan;
    scan.Records.push_back(std::move(record));
  }
  if (scan.Records.empty()) {
    scan.Fault = TPackageFault::NoRecords;
    scan.FaultOffset = reader.position();
    return scan;
  }
  if (mark != kLastRecordMark) {
    // Cut at a record boundary: every record is whole, the end is missing.
    scan.Fault = TPackageFault::EndMarkMissing;
    return scan;
  }
  // The loop left these at the last record, which EndMarkMissing relies on; a sound package clears
  // them.
  scan.FaultOffset = 0;
  scan.FaultRecord = 0;
  return scan;
}

bool TFirmWare::loadFromBytes(const TBytes& package, std::uint8_t source, const std::string& fileName) {
  FInfo = TFirmInfo{};
  FInfo.Source = source;
  FInfo.FileName = fileName;
  refuse({});
  TPackageScan scan = ScanPackage(package);
  // These three faults come up before the header texts are filled in. After any other, such as a
  // wrong device type, version and stamp are known and kept for the front ends.
  const bool headerRead = scan.Fault != TPackageFault::TooLarge && scan.Fault != TPackageFault::HeaderTruncated &&
                          scan.Fault != TPackageFault::HeaderCheck;
  if (headerRead) {
    FInfo.Version = scan.Version;
    FInfo.Stamp = scan.Stamp;
    FInfo.DevType = scan.DevType;
  }
  if (scan.Fault == TPackageFault::None) {
    // LDaneList is replaced only once the whole package has passed, so it never receives part of a
    // faulty one.
    LDaneList = std::move(scan.Records);
    FBytes = package;
    return true;
  }
  FBytes.clear();
  // A package for another device is no damaged file.
  refuse(RefusalOf(scan, fileName));
  return false;
}
