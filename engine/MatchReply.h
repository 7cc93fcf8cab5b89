#pragma once

#include <cstddef>
#include <cstdint>

#include "UTools.h"

// True when the received bytes hold the expected reply: as an unbroken run,
// or position by position where a byte may have lost bit 7 or bit 6 (one of
// them) and nothing else. The last `exactTail` bytes of the expected reply
// get no such tolerance: where a byte tells one answer from another (a
// record's acknowledgement differs from its neighbours' in its last byte
// only), a damaged copy of it may as well be another answer.
bool MatchReply(const TBytes& expected, const std::uint8_t* received, int count, std::size_t exactTail = 0);
