/*
 * Formats a moment as local time in whole seconds and adds the offset from UTC.
 */
#include "LocalTime.h"

#include <cstdio>
#include <ctime>

std::string Iso8601Local(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  ::localtime_r(&t, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  const long offset = local.tm_gmtoff / 60;
  // The sign is taken off before dividing: an offset of -12600 seconds is -210 minutes, magnitude
  // 210, giving -03:30.
  const long magnitude = offset < 0 ? -offset : offset;
  char zone[32];
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return std::string(text) + zone;
}
