#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// The two primitives a minisign signature needs, from a cryptography
// library. Where the library cannot start (a DLL older than the one the
// program was built with) they answer Unavailable, and the checker then
// refuses rather than skip the check.

enum class TCryptoAnswer { Valid, Invalid, Unavailable };

TCryptoAnswer VerifyEd25519(const std::array<std::uint8_t, 32>& publicKey,
                            const std::array<std::uint8_t, 64>& signature, const std::uint8_t* message,
                            std::size_t size);
// Unkeyed BLAKE2b with a 64-byte digest; none where the library cannot start.
std::optional<std::array<std::uint8_t, 64>> Blake2b512(const std::uint8_t* data, std::size_t size);

// Whether the 32 bytes are a public key Ed25519 can verify with: the
// encoding of a point of the curve, not one of the few points of small
// order (which every signature would pass or none), and one the library
// handles (libgcrypt 1.10 aborts the whole program on a point with a
// coordinate below 2^192, which no key generator makes). Invalid for any
// other; Unavailable where the library cannot start.
TCryptoAnswer CheckEd25519Key(const std::array<std::uint8_t, 32>& publicKey);
