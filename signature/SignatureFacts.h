#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a package's signature check found, as facts: the checker finds them,
// words/ words them for the operator and for the log and the report.

// Where the trusted keys and the signature come from.
struct TTrust {
  std::vector<std::string> KeyFiles;  // named by the operator, each must be a public key
  // Folders whose key files are trusted, as far as nobody but the
  // administrator may change them; none given: the system's folder and
  // trusted-keys/ beside the program (DefaultKeyFolders).
  std::optional<std::vector<std::string>> KeyFolders;
  std::string SignatureFile;   // empty: the package file's name with .minisig
  bool AllowUnsigned = false;  // a package that fails the check is written all the same, and said so
};

enum class TSignatureState {
  BuiltIn,    // the built-in package is part of the program: nothing to check
  NoKey,      // no trusted key: nothing is checked (a signature, if present, is told)
  Verified,   // made by a trusted key, the trusted comment included
  Refused,    // a trusted key is set and the package did not pass
  Overridden  // Refused, but --allow-unsigned writes it all the same
};
inline constexpr TSignatureState kLastSignatureState = TSignatureState::Overridden;

// Why a signature, or a key file, is not one, or did not pass.
enum class TSignatureFault {
  None,
  Missing,      // no signature file
  Unreadable,   // it cannot be opened or read
  Empty,        // an empty file
  TooLarge,     // larger than any such file can be
  Layout,       // not the lines of the format
  BadBase64,    // a line that should be base64 is not
  WrongLength,  // base64 of another length than the format's
  UnknownAlgorithm,
  UnknownKey,           // no trusted key has the signature's key id
  BadSignature,         // not a signature of these bytes by that key
  BadTrustedComment,    // the trusted comment is not the one signed
  CannotVerify,         // the cryptography library could not be started
  BadTrustedKey,        // a trusted key's file is no public key (KeyFault says why)
  NotAFile,             // the name leads to a folder, a FIFO or a device
  NotACurvePoint,       // a key whose 32 bytes are no key Ed25519 can verify with
  OthersMayWrite,       // a key or its folder that others than the administrator may change (Detail: which)
  KeyFolderUnreadable,  // a key folder that is there but cannot be read (KeyFile, Detail: the system's words)
  NoUsableKey           // key folders hold files, but none is a key that may be trusted (Ignored says why)
};
inline constexpr TSignatureFault kLastSignatureFault = TSignatureFault::NoUsableKey;

// Which of a file's lines or bytes are not the format's, where the fault's
// kind alone does not say (Layout, WrongLength): Found of them where the
// format has Expected.
enum class TLayoutFault : std::uint8_t {
  None,
  NulByte,             // the file holds a NUL byte
  LineCount,           // Found lines where Expected belong
  NoUntrustedComment,  // the first line is no "untrusted comment: "
  NoTrustedComment,    // the third line is no "trusted comment: "
  ByteCount,           // base64 of Found bytes where Expected belong
};
inline constexpr TLayoutFault kLastLayoutFault = TLayoutFault::ByteCount;

// What a fault tells besides its kind, as facts: the system's words
// (Unreadable), the file's bytes (TooLarge), the line (BadBase64), the
// algorithm's two letters (UnknownAlgorithm), the path others may change
// (OthersMayWrite), or the layout's fault and its counts.
struct TFaultDetail {
  std::string Detail;
  TLayoutFault Layout = TLayoutFault::None;
  std::size_t Found = 0, Expected = 0;
};

// A file of a key folder that is not trusted, and why.
struct TIgnoredKeyFile : TFaultDetail {
  TIgnoredKeyFile() = default;
  TIgnoredKeyFile(std::string file, TSignatureFault fault, TFaultDetail detail)
      : TFaultDetail(std::move(detail)), File(std::move(file)), Fault(fault) {}

  std::string File;
  TSignatureFault Fault = TSignatureFault::None;
};

// The detail (TFaultDetail) is of the signature file's fault, or of the
// trusted key's (KeyFault).
struct TSignatureCheck : TFaultDetail {
  TSignatureState State = TSignatureState::NoKey;
  TSignatureFault Fault = TSignatureFault::None;
  std::string File;      // the signature file looked for
  bool Present = false;  // it was there (and, with no trusted key, could be read)
  std::string KeyId;     // the signature's key id, as minisign prints it, in all 16 hex digits
  std::string TrustedComment;
  bool Prehashed = false;                  // BLAKE2b-512 of the file signed, not the file itself
  std::vector<std::string> TrustedKeyIds;  // every key trusted
  // BadTrustedKey: the key file, and what is wrong with it.
  std::string KeyFile;
  TSignatureFault KeyFault = TSignatureFault::None;
  // Files of the key folders that were passed over; told wherever the
  // check is told, so that a key meant to be trusted is never lost unseen.
  std::vector<TIgnoredKeyFile> Ignored;
};
