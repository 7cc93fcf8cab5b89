#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "UFlasher.h"
#include "UTools.h"

// What a package is built from besides its image: its header texts and how
// the image is cut into records.
struct TBuildParameters {
  std::string Version;
  std::string Stamp;  // decimal seconds since 1970-01-01
  std::string DevType;
  std::uint32_t Address = 0;          // load address of the image's first byte
  int RecordData = 252;               // data bytes per record, 1..252
  std::optional<std::uint64_t> Seed;  // fixed seed: reproducible keys
};

inline constexpr int kMaxRecordData = 252;

// The plain record text: mark, 0, m, 24-bit address (high byte first), the
// data and a check byte that makes bytes 3..L sum to 0 modulo 256.
TBytes PlainRecord(bool last, std::uint32_t address, const std::uint8_t* data, std::size_t count);

// Builds the package; throws std::invalid_argument for parameters it cannot write.
TBytes BuildPackage(const TBuildParameters& params, const TBytes& image);

// The built-in package's image: 380 KB of reproducible pseudo-random bytes.
TBytes DefaultImage();
TBuildParameters DefaultBuildParameters();
