#pragma once

#include <cstdint>

#include "UTools.h"

// True when the received bytes hold the expected reply: as an unbroken run,
// or position by position where a byte may have lost bit 7 or bit 6 (one of
// them) and nothing else.
bool MatchReply(const TBytes& expected, const std::uint8_t* received, int count);
