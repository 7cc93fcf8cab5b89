#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "SignatureFacts.h"

// The minisign tool's public key and signature files, read strictly: a file
// is either exactly what the tool writes (lines ending in LF or CR LF) or
// refused with its fault. A public key may also be what an editor made of
// it (a UTF-8 byte order mark first) or the bare key line alone, as
// `minisign -P` prints it.

using TKeyId = std::array<std::uint8_t, 8>;

struct TPublicKey {
  TKeyId KeyId{};
  std::array<std::uint8_t, 32> Key{};
};

struct TMinisignature {
  bool Prehashed = false;  // "ED": BLAKE2b-512 of the file signed; "Ed": the file itself
  TKeyId KeyId{};
  std::array<std::uint8_t, 64> Signature{};
  std::string TrustedComment;                      // after "trusted comment: ", as signed
  std::array<std::uint8_t, 64> GlobalSignature{};  // of Signature followed by TrustedComment
};

// Larger than any key or signature file the tool writes (a signature with
// a trusted comment of the tool's longest, 4077 bytes, and a long untrusted
// comment stays far below it).
inline constexpr std::size_t kMaxMinisignFileBytes = 65536;

// What is wrong with a file, and its detail (TFaultDetail).
struct TMinisignFault {
  TSignatureFault Fault = TSignatureFault::None;
  std::string Detail;
  TLayoutFault Layout = TLayoutFault::None;
  std::size_t Found = 0, Expected = 0;

  TFaultDetail detail() const { return {Detail, Layout, Found, Expected}; }
};

TMinisignFault ParsePublicKey(std::string_view text, TPublicKey& key);
TMinisignFault ParseSignature(std::string_view text, TMinisignature& signature);

// A key id as the tool prints it, the 8 bytes as a little-endian number in
// upper-case hex, but always all 16 digits (the tool leaves out leading zeros).
std::string KeyIdText(const TKeyId& id);
