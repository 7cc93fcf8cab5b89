/*
 * Hashes a block of bytes in one call to the Windows CNG library and returns the 32-byte digest as
 * hex text.
 */
#include "Sha256.h"

#include <windows.h>

#include <bcrypt.h>

#include <stdexcept>

#include "HexDigits.h"

std::string Sha256Hex(const std::uint8_t* bytes, std::size_t size) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) < 0)
    throw std::runtime_error("SHA-256 is not available");
  unsigned char digest[32];
  const NTSTATUS status =
      ::BCryptHash(algorithm, nullptr, 0, const_cast<PUCHAR>(bytes), static_cast<ULONG>(size), digest, sizeof digest);
  ::BCryptCloseAlgorithmProvider(algorithm, 0);
  // Checked only after the provider is closed, so that the throw does not leak its handle.
  if (status < 0) throw std::runtime_error("SHA-256 failed");
  return LowerHex(digest, sizeof digest);
}
