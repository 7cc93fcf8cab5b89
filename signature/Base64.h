#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Standard base64 (RFC 4648, section 4) with its padding, decoded strictly:
// any byte outside the alphabet, a missing or misplaced '=', or bits left
// over after the last byte make it no base64 at all.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);
