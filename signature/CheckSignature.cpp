#include "CheckSignature.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Crypto.h"
#include "FileSystem.h"
#include "KeyFolders.h"
#include "Minisign.h"

namespace {

struct TTrustedKey {
  TPublicKey Key;
  std::string File;
};

// A key or signature file whole, or why not; a file larger than the format
// allows is refused by its size, not read.
TMinisignFault ReadSmallFile(const std::string& path, std::string& text) {
  std::error_code ec;
  const auto status = std::filesystem::status(PathFromUtf8(path), ec);
  if (!std::filesystem::exists(status)) return {TSignatureFault::Missing, {}};
  if (!std::filesystem::is_regular_file(status)) return {TSignatureFault::Unreadable, "it is no file"};
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) return {TSignatureFault::Unreadable, std::strerror(errno)};
  text.assign(kMaxMinisignFileBytes + 1, '\0');
  const std::size_t got = std::fread(text.data(), 1, text.size(), file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return {TSignatureFault::Unreadable, "a read failed"};
  text.resize(got);
  if (got > kMaxMinisignFileBytes)
    return {TSignatureFault::TooLarge, "more than " + std::to_string(kMaxMinisignFileBytes) + " bytes"};
  return {};
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The *.pub files of a folder, in name order; a folder that is not there
// holds none, one that cannot be read is a fault (its keys would be lost).
TMinisignFault KeyFilesIn(const std::string& folder, std::vector<std::string>& files) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(PathFromUtf8(folder), ec)) return {};
  std::vector<std::string> found;
  fs::directory_iterator it(PathFromUtf8(folder), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".pub") found.push_back(Utf8Of(it->path()));
  if (ec) return {TSignatureFault::Unreadable, ec.message()};
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
  return {};
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string TrustedList(const TSignatureCheck& check) {
  std::string list;
  for (const std::string& id : check.TrustedKeyIds) list += (list.empty() ? "" : ", ") + id;
  return "trusted keys: " + list;
}

TSignatureCheck Refuse(TSignatureCheck check, TSignatureFault fault, const std::string& why) {
  check.State = TSignatureState::Refused;
  check.Fault = fault;
  check.Account = "signature refused: " + why;
  return check;
}

TSignatureCheck BadKey(TSignatureCheck check, const std::string& file, const TMinisignFault& fault) {
  check.KeyFile = file;
  check.KeyFault = fault.Fault;
  check.Detail = fault.Detail;
  return Refuse(std::move(check), TSignatureFault::BadTrustedKey,
                "trusted key " + file + " is no minisign public key: " + SignatureFaultText(fault.Fault) +
                    (fault.Detail.empty() ? "" : " (" + fault.Detail + ")"));
}

// Every key trusted, or the check refused for a key file that is none.
std::optional<TSignatureCheck> LoadKeys(const TTrust& trust, TSignatureCheck& check, std::vector<TTrustedKey>& keys) {
  std::vector<std::string> files = trust.KeyFiles;
  for (const std::string& folder : trust.KeyFolders ? *trust.KeyFolders : DefaultKeyFolders())
    if (TMinisignFault f = KeyFilesIn(folder, files); f.Fault != TSignatureFault::None) return BadKey(check, folder, f);
  for (const std::string& file : files) {
    std::string text;
    TMinisignFault f = ReadSmallFile(file, text);
    TTrustedKey key{{}, file};
    if (f.Fault == TSignatureFault::None) f = ParsePublicKey(text, key.Key);
    if (f.Fault != TSignatureFault::None) return BadKey(check, file, f);
    const std::string id = KeyIdText(key.Key.KeyId);
    if (std::find(check.TrustedKeyIds.begin(), check.TrustedKeyIds.end(), id) == check.TrustedKeyIds.end())
      check.TrustedKeyIds.push_back(id);
    keys.push_back(std::move(key));
  }
  return std::nullopt;
}

TSignatureCheck Verify(TSignatureCheck check, const TMinisignature& sig, const std::vector<TTrustedKey>& keys,
                       const std::vector<std::uint8_t>& bytes) {
  const auto key =
      std::find_if(keys.begin(), keys.end(), [&](const TTrustedKey& k) { return k.Key.KeyId == sig.KeyId; });
  if (key == keys.end())
    return Refuse(std::move(check), TSignatureFault::UnknownKey,
                  "made by key " + check.KeyId + ", which is not trusted (" + TrustedList(check) + ")");
  std::optional<std::array<std::uint8_t, 64>> digest;
  if (sig.Prehashed) digest = Blake2b512(bytes.data(), bytes.size());
  const TCryptoAnswer file = sig.Prehashed ? digest ? VerifyEd25519(key->Key.Key, sig.Signature, digest->data(), 64)
                                                    : TCryptoAnswer::Unavailable
                                           : VerifyEd25519(key->Key.Key, sig.Signature, bytes.data(), bytes.size());
  std::vector<std::uint8_t> signedComment(sig.Signature.begin(), sig.Signature.end());
  signedComment.insert(signedComment.end(), sig.TrustedComment.begin(), sig.TrustedComment.end());
  const TCryptoAnswer comment = file == TCryptoAnswer::Valid ? VerifyEd25519(key->Key.Key, sig.GlobalSignature,
                                                                             signedComment.data(), signedComment.size())
                                                             : file;
  if (file == TCryptoAnswer::Unavailable || comment == TCryptoAnswer::Unavailable)
    return Refuse(std::move(check), TSignatureFault::CannotVerify,
                  "the cryptography library (libgcrypt) could not be started, and a key is trusted");
  if (file != TCryptoAnswer::Valid)
    return Refuse(std::move(check), TSignatureFault::BadSignature,
                  "the signature by key " + check.KeyId +
                      " does not match the package (the package was changed, or it is the signature of another file)");
  if (comment != TCryptoAnswer::Valid)
    return Refuse(std::move(check), TSignatureFault::BadTrustedComment,
                  "the trusted comment is not the one key " + check.KeyId + " signed");
  check.State = TSignatureState::Verified;
  check.Account = "signature verified: key " + check.KeyId + ", trusted comment " + Quoted(check.TrustedComment);
  return check;
}

}  // namespace

std::string SignatureFaultText(TSignatureFault fault) {
  switch (fault) {
    case TSignatureFault::Missing: return "missing";
    case TSignatureFault::Unreadable: return "cannot be read";
    case TSignatureFault::Empty: return "an empty file";
    case TSignatureFault::TooLarge: return "larger than such a file can be";
    case TSignatureFault::Layout: return "not the lines of the format";
    case TSignatureFault::BadBase64: return "a line that should be base64 is not";
    case TSignatureFault::WrongLength: return "of the wrong length";
    case TSignatureFault::UnknownAlgorithm: return "of an unknown algorithm";
    case TSignatureFault::UnknownKey: return "made by a key not trusted";
    case TSignatureFault::BadSignature: return "does not match the package";
    case TSignatureFault::BadTrustedComment: return "the trusted comment was changed";
    case TSignatureFault::CannotVerify: return "the cryptography library could not be started";
    case TSignatureFault::BadTrustedKey: return "a trusted key's file is no public key";
    case TSignatureFault::None: break;
  }
  return {};
}

TSignatureCheck CheckSignature(const std::vector<std::uint8_t>& bytes, const std::string& packageFile,
                               const TTrust& trust) {
  TSignatureCheck check;
  check.File = trust.SignatureFile.empty() ? packageFile + ".minisig" : trust.SignatureFile;
  std::vector<TTrustedKey> keys;
  if (auto refused = LoadKeys(trust, check, keys)) return *refused;

  std::string text;
  TMinisignFault f = ReadSmallFile(check.File, text);
  TMinisignature sig;
  if (f.Fault == TSignatureFault::None) f = ParseSignature(text, sig);
  if (f.Fault == TSignatureFault::None) {
    check.Present = true;
    check.KeyId = KeyIdText(sig.KeyId);
    check.TrustedComment = sig.TrustedComment;
    check.Prehashed = sig.Prehashed;
  }
  if (keys.empty()) {
    check.State = TSignatureState::NoKey;
    check.Account = check.Present ? "signature not checked: no trusted key (key " + check.KeyId + ", trusted comment " +
                                        Quoted(check.TrustedComment) + ")"
                                  : "no signature checked: no trusted key";
    return check;
  }
  if (f.Fault == TSignatureFault::Missing)
    return Refuse(std::move(check), f.Fault,
                  "no signature: " + check.File + " is missing (" + TrustedList(check) + ")");
  if (f.Fault != TSignatureFault::None) {
    check.Detail = f.Detail;
    return Refuse(std::move(check), f.Fault,
                  check.File + " is no minisign signature: " + SignatureFaultText(f.Fault) +
                      (f.Detail.empty() ? "" : " (" + f.Detail + ")"));
  }
  return Verify(std::move(check), sig, keys, bytes);
}
