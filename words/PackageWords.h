#pragma once

#include <span>
#include <string>

#include "PackageFacts.h"
#include "Voices.h"

// A refused package in both voices: the operator's (both front ends and
// the package tool) and the record's (the log, the report and the package
// tool's English), worded from the loader's facts.

// One row per fault a reading of package bytes finds. Values: TooLarge: the
// file's bytes, the most a package has; DeviceType: the package's type,
// the one written; the record faults: the record and its offset.
struct TPackageFaultRow {
  TPackageFault Fault;
  TVoices Words;
};
std::span<const TPackageFaultRow> PackageFaultRows();

// One row per kind of refusal: what the operator is told first (Headline,
// the operator's only), and the record of a refusal that has no fault of
// its own to tell (Record).
struct TRefusalRow {
  TRefusedAs Kind;
  TVoices Headline;
  TVoices Record;
};
std::span<const TRefusalRow> RefusalRows();

// What the operator is told of a refused package, before the file's name
// and the loader's reason; empty where the program ends without a word of
// its own (a package for another device).
std::string PackageRefusal(TRefusedAs why);
// What was found wrong with a refused package, or why it cannot be read;
// empty where there is nothing to add (no built-in package).
std::string PackageRefusalDetail(const TPackageRefusal& refusal);
// The same as the log, the report and the package tool keep it: "the
// package ends inside record 3 at offset 412".
std::string PackageRefusalRecord(const TPackageRefusal& refusal);
// That the package is refused, and why: "pakiet odrzucony: ...", and the
// report's "the package is refused: ...".
std::string PackageRefusedText(const TPackageRefusal& refusal);
std::string PackageRefusedRecord(const TPackageRefusal& refusal);
// A package whose SHA-256 is not the one the operator expects.
std::string OtherShaText(const std::string& found, const std::string& expected);
std::string OtherShaRecord(const std::string& found, const std::string& expected);
