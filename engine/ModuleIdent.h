#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "UTools.h"

// The decoded identification reply of the module's application.
struct TModuleIdent {
  bool HasDate = false;
  bool TypeOk = false;
  std::uint8_t DeviceType = 0;
  std::uint8_t Ver[3] = {0, 0, 0};
  std::uint8_t Day = 0;
  std::uint8_t Month = 0;
  std::uint16_t Year = 0;
};

TModuleIdent DecodeIdent(const TReplyRecord& record);

// The version question and the module's version text.
struct TJudgement {
  std::string Question;
  std::optional<std::string> IdentText;  // set only for a dated identification
};

// Words the question from the module's identification and the package's
// Version and Stamp. A date that is no calendar date, or a Stamp that is no
// number, leaves only the version numbers to decide, as for an undated reply.
TJudgement JudgeIdent(const TModuleIdent& ident, const std::string& packageVersion, const std::string& packageStamp);

// Decimal digits of the text read from the last to the first; others skipped.
std::int64_t PackageVersionNumber(const std::string& version);
// Days since 1970-01-01 of a calendar date; nothing for an invalid date.
std::optional<std::int64_t> DaysFromCivil(int year, int month, int day);
// The short date format used on the window: DD.MM.YYYY.
std::string ShortDate(std::int64_t daysSince1970);
