/*
 * Turns the module's identification reply into version and date, and decides whether the package
 * is newer. JudgeIdent brings both sides to common scales: versions become plain integers and
 * dates become days since 1970, so each comparison is one of numbers. The date functions convert
 * both ways, and an impossible date yields no value rather than an error. Nothing here keeps state
 * between calls.
 */
#include "ModuleIdent.h"

#include <cstdio>
#include <limits>

#include "ModuleProtocol.h"
#include "UFlasher.h"

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

// A reply of another device type keeps only that type: TypeOk stays false and the version stays
// 0.0.0, so foreign numbers are not taken for the module's.
TModuleIdent DecodeIdent(const TReplyRecord& record) {
  if (record.Bytes[5] != module::kDeviceType) {
    TModuleIdent ident;
    ident.DeviceType = record.Bytes[5];
    return ident;
  }
  return DecodeAnyIdent(record);
}

TModuleIdent DecodeAnyIdent(const TReplyRecord& record) {
  const auto& b = record.Bytes;
  TModuleIdent ident;
  ident.DeviceType = b[5];
  ident.TypeOk = ident.DeviceType == module::kDeviceType;
  ident.Ver[0] = b[6];
  ident.Ver[1] = b[7];
  ident.Ver[2] = b[8];
  // Only a record with 10 in this byte has its date read; otherwise HasDate stays false and the
  // date fields stay 0.
  if (b[3] != 10) return ident;
  ident.HasDate = true;
  ident.Day = static_cast<std::uint8_t>(BcdToInt(b[9]));
  ident.Month = static_cast<std::uint8_t>(BcdToInt(b[10]));
  // Two BCD bytes make the year: 0x20 and 0x24 give 100 * 20 + 24 = 2024.
  ident.Year = static_cast<std::uint16_t>(100 * BcdToInt(b[11]) + BcdToInt(b[12]));
  return ident;
}

// "1.05" gives 5 + 0 * 10 + 1 * 100 = 105. A text without digits gives 0, and one too large for 64
// bits gives the largest value instead of overflowing.
std::int64_t PackageVersionNumber(const std::string& version) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0, place = 1;
  bool placeTooBig = false;  // past 10^18 only zeros keep the value in range
  for (auto it = version.rbegin(); it != version.rend(); ++it) {
    if (*it < '0' || *it > '9') continue;
    const int digit = *it - '0';
    if (digit != 0) {
      if (placeTooBig || value > kMax - digit * place) return kMax;
      value += digit * place;
    }
    if (place > kMax / 10)
      placeTooBig = true;
    else
      place *= 10;
  }
  return value;
}

std::optional<std::int64_t> DaysFromCivil(int y, int m, int d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return std::nullopt;
  if (d > kDays[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0)) return std::nullopt;
  // Days from 1970-01-01 (proleptic Gregorian calendar).
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  // Months count from March, which puts the leap day last in the year. For 1970-01-01 the year is
  // 1969, era 4, yoe 369 and doy 306, so doe is 135080 and 584388 + 135080 - 719468 = 0.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::int64_t>(era) * 146097 + doe - 719468;
}

std::string ShortDate(std::int64_t days) {
  // Inverse of DaysFromCivil.
  days += 719468;
  // Division truncates toward zero, so negative days are shifted first to round down.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = yoe + era * 400;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp + (mp < 10 ? 3 : -9);
  y += m <= 2;
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", static_cast<int>(d), static_cast<int>(m), static_cast<int>(y));
  return text;
}

std::string ModuleVersionText(const TModuleIdent& ident) {
  return std::to_string(ident.Ver[0]) + "." + std::to_string(ident.Ver[1]) + std::to_string(ident.Ver[2]);
}

// Version 1, 0, 5 becomes 105 and equals a package's "1.05", but "1.5" reads as 15 and ranks below
// it.
TJudgement JudgeIdent(const TModuleIdent& ident, const std::string& packageVersion, const std::string& packageStamp) {
  const std::int64_t r = ident.Ver[0] * 100 + ident.Ver[1] * 10 + ident.Ver[2];
  const std::int64_t s = PackageVersionNumber(packageVersion);
  TJudgement judgement;
  judgement.ModuleVersion = ModuleVersionText(ident);
  judgement.PackageVersion = packageVersion;

  const long long stamp = TextToInt(packageStamp, -1);
  const auto moduleDay = ident.HasDate ? DaysFromCivil(ident.Year, ident.Month, ident.Day) : std::nullopt;
  if (ident.HasDate && moduleDay && stamp >= 0) {
    // The stamp counts seconds and is cut to whole days, so a package stamped later on the
    // module's own day is not newer.
    const std::int64_t packageDay = stamp / 86400;
    judgement.ModuleDate = ShortDate(*moduleDay);
    judgement.PackageDate = ShortDate(packageDay);
    judgement.IdentText = judgement.ModuleVersion + " " + *judgement.ModuleDate;
    judgement.Newer = r < s || (r == s && *moduleDay < packageDay);
    return judgement;
  }
  judgement.Newer = r < s;
  return judgement;
}

// Dates play no part here, and a reply of another device type never matches.
bool RunsPackageVersion(const TModuleIdent& ident, const std::string& packageVersion) {
  const std::int64_t r = ident.Ver[0] * 100 + ident.Ver[1] * 10 + ident.Ver[2];
  return ident.TypeOk && r == PackageVersionNumber(packageVersion);
}
