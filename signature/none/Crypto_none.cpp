#include "Crypto.h"

// A build without a cryptography library: every check is refused where a
// key is trusted, never passed.

TCryptoAnswer VerifyEd25519(const std::array<std::uint8_t, 32>&, const std::array<std::uint8_t, 64>&,
                            const std::uint8_t*, std::size_t) {
  return TCryptoAnswer::Unavailable;
}

std::optional<std::array<std::uint8_t, 64>> Blake2b512(const std::uint8_t*, std::size_t) { return std::nullopt; }
