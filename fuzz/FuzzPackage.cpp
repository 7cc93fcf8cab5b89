// The package reader on any bytes, from memory and from a file: it accepts
// only a whole package, and what it accepts is exactly the bytes given, cut
// into records, each whole and checked, the last one marked as the last.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "UFlasher.h"

namespace {

// Aborting is what makes the fuzzer keep the input as a finding.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

// The process id in the name keeps fuzzers running side by side from overwriting each other's
// file.
const std::string& TempFile() {
  static const std::string path = "/tmp/vorn_fuzz_package_" + std::to_string(::getpid()) + ".bin";
  return path;
}

}  // namespace

// Both loads fill the one LDaneList, so it is emptied before each of them: what it holds
// afterwards can only come from that load.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TBytes package(data, data + size);
  const TPackageScan scan = ScanPackage(package);
  LDaneList.clear();
  TFirmWare memory;
  const bool loaded = memory.loadFromBytes(package, 0, "fuzz.bin");
  if (loaded != (scan.Fault == TPackageFault::None)) Fail("load and scan disagree");
  if (loaded != (memory.refusedAs() == TRefusedAs::None)) Fail("a refusal of a package loaded, or none of one refused");
  const TRefusedAs expected = loaded                                    ? TRefusedAs::None
                              : scan.Fault == TPackageFault::DeviceType ? TRefusedAs::OtherDevice
                                                                        : TRefusedAs::Damaged;
  if (memory.refusedAs() != expected) Fail("the refusal's kind does not follow the fault");
  if (loaded) {
    if (LDaneList.empty()) Fail("a package without records loaded");
    // The first 60 bytes are taken over as they stand; the loop appends each record's key and
    // text, and the result must equal the input.
    TBytes rebuilt(package.begin(), package.begin() + 60);
    for (std::size_t i = 0; i < LDaneList.size(); ++i) {
      const TLDane& record = LDaneList[i];
      TBytes plain;
      Descramble(record.Text, 1, record.Key, plain);
      // Seven bytes surround the data: mark, zero, length, three address bytes and the check byte,
      // so a length of 16 makes 23. Testing for 7 first keeps plain[2] in range.
      if (plain.size() < 7 || plain.size() != plain[2] + 7u) Fail("record length");
      unsigned sum = 0;
      for (std::size_t b = 2; b < plain.size(); ++b) sum += plain[b];
      if (sum % 256 != 0) Fail("record check byte");
      const bool last = i + 1 == LDaneList.size();
      // One comparison catches both an end mark too early and a last record without one.
      if ((plain[0] == kLastRecordMark) != last) Fail("end mark");
      // The package holds the key low byte first: 0x1234 is stored as 34 12.
      rebuilt.push_back(static_cast<std::uint8_t>(record.Key));
      rebuilt.push_back(static_cast<std::uint8_t>(record.Key >> 8));
      rebuilt.insert(rebuilt.end(), record.Text.begin(), record.Text.end());
    }
    if (rebuilt != package) Fail("records do not cover the package byte for byte");
  }
  const std::vector<TLDane> fromMemory = LDaneList;

  // The same bytes as a file.
  if (FILE* f = std::fopen(TempFile().c_str(), "wb")) {
    const bool written = std::fwrite(data, 1, size, f) == size;
    std::fclose(f);
    // A short write, as on a full disk, says nothing about the reader, so the comparison is then
    // left out.
    if (written) {
      LDaneList.clear();
      TFirmWare file;
      if (file.loadFirmWare(TempFile()) != loaded) Fail("file and memory disagree");
      if (loaded && (LDaneList.size() != fromMemory.size() || file.getInfo().Source != 0)) Fail("file load");
      for (std::size_t i = 0; loaded && i < LDaneList.size(); ++i)
        if (LDaneList[i].Key != fromMemory[i].Key || LDaneList[i].Text != fromMemory[i].Text) Fail("file record");
    }
  }
  return 0;
}
