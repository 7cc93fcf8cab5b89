#pragma once

#include <chrono>
#include <string>

// A moment as local time in ISO 8601 with its offset from UTC, as
// 2026-12-14T17:05:09+01:00: what a reader compares across time zones.
std::string Iso8601Local(std::chrono::system_clock::time_point when);
