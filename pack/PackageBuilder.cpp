/*
 * Builds a firmware package in memory: a scrambled header followed by the image cut into scrambled
 * records, each block preceded by its own key. The plain bytes of a block, check byte included,
 * are finished before scrambling. Parameters that do not fit the format are refused by an
 * exception before any package byte is produced.
 */
#include "PackageBuilder.h"

#include <random>
#include <stdexcept>

namespace {

void AppendKey(TBytes& out, std::uint16_t key) {
  out.push_back(static_cast<std::uint8_t>(key & 0xFFu));
  out.push_back(static_cast<std::uint8_t>(key >> 8));
}

void AppendScrambled(TBytes& out, const TBytes& plain, std::uint16_t key) {
  AppendKey(out, key);
  TBytes scrambled;
  Scramble(plain, 1, key, scrambled);
  out.insert(out.end(), scrambled.begin(), scrambled.end());
}

// Refuses a text that is too long instead of cutting it, and fills a shorter one up with blanks.
void PutField(TBytes& header, THeaderField field, const std::string& text, const char* name) {
  if (text.size() > field.Width) {
    throw std::invalid_argument(std::string(name) + " \"" + text + "\" is longer than " + std::to_string(field.Width) +
                                " characters");
  }
  for (std::size_t i = 0; i < field.Width; ++i)
    header[field.Offset + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
}

}  // namespace

TBytes PlainRecord(bool last, std::uint32_t address, const std::uint8_t* data, std::size_t count) {
  TBytes text;
  text.reserve(count + 7);
  text.push_back(last ? kLastRecordMark : kDataRecordMark);
  text.push_back(0x00);
  // The count has one byte, so the caller must keep it to 255 or less; BuildPackage allows 252.
  text.push_back(static_cast<std::uint8_t>(count));
  text.push_back(static_cast<std::uint8_t>(address >> 16));
  text.push_back(static_cast<std::uint8_t>(address >> 8));
  text.push_back(static_cast<std::uint8_t>(address));
  text.insert(text.end(), data, data + count);
  unsigned sum = 0;
  for (std::size_t i = 2; i < text.size(); ++i) sum += text[i];
  // The outer mask matters when the sum is already a multiple of 256: 256 - 0 must become 0. A sum
  // of 0x1F0 gives 0x10.
  text.push_back(static_cast<std::uint8_t>((256 - (sum & 0xFFu)) & 0xFFu));
  return text;
}

TBytes BuildPackage(const TBuildParameters& params, const TBytes& image) {
  if (image.empty()) throw std::invalid_argument("the image is empty: a package needs at least one record");
  if (params.RecordData < 1 || params.RecordData > kMaxRecordData)
    throw std::invalid_argument("record data must be 1 to 252 bytes");
  // Added in 64 bits so that a high address cannot wrap round. One byte at 0xFFFFFF still fits.
  if (params.Address + static_cast<std::uint64_t>(image.size()) > 0x1000000u)
    throw std::invalid_argument("the image does not fit below the 24-bit address limit");
  // With a seed the keys repeat, provided they are drawn in the same order: the header's first,
  // then one for each record.
  std::mt19937_64 random(params.Seed ? *params.Seed : std::random_device{}());
  std::uniform_int_distribution<unsigned> keys(0, 0xFFFF);

  TBytes header(kHeaderBytes, 0);
  PutField(header, kHeaderVersion, params.Version, "version");
  PutField(header, kHeaderStamp, params.Stamp, "stamp");
  PutField(header, kHeaderDevType, params.DevType, "device type");
  unsigned sum = 0;
  // Runs after all fields are in place, since it sums every header byte before the check byte.
  for (std::size_t i = 0; i < kHeaderCheckByte; ++i) sum += header[i];
  header[kHeaderCheckByte] = static_cast<std::uint8_t>(sum & 0xFFu);

  TBytes package;
  package.reserve(60 + image.size() + (image.size() / params.RecordData + 1) * 9);
  AppendScrambled(package, header, static_cast<std::uint16_t>(keys(random)));
  const auto step = static_cast<std::size_t>(params.RecordData);
  for (std::size_t offset = 0; offset < image.size(); offset += step) {
    // 600 bytes at 252 a record give 252, 252 and 96; the third ends at 600 and so carries the end
    // mark.
    const std::size_t count = std::min(step, image.size() - offset);
    const bool last = offset + count == image.size();
    const TBytes plain =
        PlainRecord(last, params.Address + static_cast<std::uint32_t>(offset), image.data() + offset, count);
    AppendScrambled(package, plain, static_cast<std::uint16_t>(keys(random)));
  }
  return package;
}

TBytes DefaultImage() {
  TBytes image(380 * 1024);
  // The start value must not be 0, from which xorshift never gets away.
  std::uint32_t state = 0x2545F491u;  // xorshift32: the same bytes on every build
  for (auto& byte : image) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<std::uint8_t>(state >> 24);
  }
  return image;
}

TBuildParameters DefaultBuildParameters() {
  TBuildParameters params;
  params.Version = "1.05";
  params.Stamp = "1765497600";  // 2025-12-12
  params.DevType = "4";
  params.Address = 0;
  params.RecordData = kMaxRecordData;
  params.Seed = 20251212;
  return params;
}
