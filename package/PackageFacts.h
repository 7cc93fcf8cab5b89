#pragma once

#include <cstdint>
#include <string>

#include "FixedText.h"
#include "SignatureFacts.h"

// What a package is, and why one was refused, as facts: the loader and the
// package tool find them, the front ends word them in the operator's
// language.

// Description of a firmware package.
struct TFirmInfo {
  TFixedText<10> Version;
  TFixedText<20> Stamp;  // package date, decimal seconds since 1970-01-01
  TFixedText<2> DevType;
  std::uint8_t Source = 0;  // 0: read from a file, 1: built-in package
  TFixedText<255> FileName;
};

// What a reading of package bytes found; the loader and the package tool
// share it so that both judge a package the same way.
enum class TPackageFault {
  None,
  TooLarge,
  HeaderTruncated,
  HeaderCheck,
  DeviceType,
  RecordTruncated,
  RecordCheck,
  EndMarkEarly,  // a record marked as the last one has records after it
  NoRecords,
  EndMarkMissing  // the package ends on a record not marked as the last
};
inline constexpr TPackageFault kLastPackageFault = TPackageFault::EndMarkMissing;

// Why a load answered false.
enum class TRefusedAs {
  None,
  Unreadable,   // the file named cannot be opened or read (or is no file at all)
  Damaged,      // not a whole, sound package
  OtherDevice,  // a sound package for another device type: no message of the loader's
  NoBuiltin,    // the program carries no built-in package
  Signature     // a key is trusted and the package's signature did not pass
};
inline constexpr TRefusedAs kLastRefusedAs = TRefusedAs::Signature;

// A refused package, with what the front ends need to say why.
struct TPackageRefusal {
  TRefusedAs Kind = TRefusedAs::None;
  std::string File;  // the file named; empty for the built-in package
  // Unreadable: the name names something that is no file, or the system's
  // words on why it cannot be opened or read.
  bool NotAFile = false;
  std::string SystemWords;
  // Damaged or OtherDevice: what the reading found, and where.
  TPackageFault Fault = TPackageFault::None;
  std::uint64_t Size = 0;              // TooLarge: the file's bytes
  std::size_t Record = 0, Offset = 0;  // the record at fault, and its package offset
  std::string DevType;                 // DeviceType: the package's
  TSignatureCheck Signature;           // Signature: what the check found
};
