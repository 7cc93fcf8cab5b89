/*
 * Hashes the bytes with one OpenSSL call and returns the digest as hex; a failure throws
 * std::runtime_error.
 */
#include "Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "HexDigits.h"

std::string Sha256Hex(const std::uint8_t* bytes, std::size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes, size, digest, &length, EVP_sha256(), nullptr) != 1) throw std::runtime_error("SHA-256 failed");
  return LowerHex(digest, length);
}
