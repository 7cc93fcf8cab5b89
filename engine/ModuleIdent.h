#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
// The same record of a device of any type, read at the same places: what a
// program of another device type says of itself (TypeOk tells which).
TModuleIdent DecodeAnyIdent(const TReplyRecord& record);

// What answered the identification at the module's address.
enum class TModuleFound { Nothing, Application, BootLoaderOnly };

// A program of another device type that answered the identification.
struct TOtherDevice {
  std::uint8_t Address = 0;
  TModuleIdent Ident;
};
// The module's program is the package's: its version reads as the
// package's Version does (what a module answers once it was written).
bool RunsPackageVersion(const TModuleIdent& ident, const std::string& packageVersion);

// What the comparison of the module with the package found; the front ends
// word the version question from it.
struct TJudgement {
  std::optional<std::string> IdentText;  // set only for a dated identification
  // The package is newer than the module's program: the question's wording
  // follows it, and a front end may answer the question by it.
  bool Newer = false;
  std::string ModuleVersion;               // "1.05"
  std::optional<std::string> ModuleDate;   // DD.MM.YYYY, when the dates were compared
  std::string PackageVersion;              // the package's Version as it reads
  std::optional<std::string> PackageDate;  // DD.MM.YYYY, when the dates were compared
};

// Judges the module's identification against the package's Version and
// Stamp. A date that is no calendar date, or a Stamp that is no
// number, leaves only the version numbers to decide, as for an undated reply.
TJudgement JudgeIdent(const TModuleIdent& ident, const std::string& packageVersion, const std::string& packageStamp);

// The module's program version as the window shows it, "1.04".
std::string ModuleVersionText(const TModuleIdent& ident);
// Decimal digits of the text read from the last to the first; others skipped.
std::int64_t PackageVersionNumber(const std::string& version);
// Days since 1970-01-01 of a calendar date; nothing for an invalid date.
std::optional<std::int64_t> DaysFromCivil(int year, int month, int day);
// The short date format used on the window: DD.MM.YYYY.
std::string ShortDate(std::int64_t daysSince1970);
