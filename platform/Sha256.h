#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The SHA-256 of `size` bytes as 64 lower-case hex digits, by the system's
// own cryptography (OpenSSL's libcrypto; on Windows, CNG). What a script
// compares with `sha256sum` to be sure it writes the package it meant.
std::string Sha256Hex(const std::uint8_t* bytes, std::size_t size);
