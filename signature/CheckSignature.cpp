/*
 * Decides whether a package passes, by its detached minisign signature and the keys that are
 * trusted. CheckWithKeys first gathers the keys through LoadKeys, then reads and parses the
 * signature, then lets Verify try the keys that carry its id. One TSignatureCheck travels through
 * these steps and collects facts, so a refusal still tells what was learned before it. The key
 * loaders return an empty optional to go on and a filled one to stop with that result.
 */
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
  std::vector<std::uint8_t> bytes;
  const TFileRead read = ReadRegularFile(path, kMaxMinisignFileBytes, bytes);
  switch (read.Fault) {
    case TFileFault::None: break;
    case TFileFault::Missing: return {TSignatureFault::Missing, {}};
    case TFileFault::NotAFile: return {TSignatureFault::NotAFile, {}};
    case TFileFault::Unreadable: return {TSignatureFault::Unreadable, read.SystemWords};
    case TFileFault::TooLarge: return {TSignatureFault::TooLarge, std::to_string(read.Size)};
  }
  text.assign(bytes.begin(), bytes.end());
  return {};
}

std::string Utf8Of(const std::filesystem::path& path) {
  // In C++20 u8string gives char8_t, which std::string does not take, so the units are copied one
  // by one.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Every entry of a folder, in name order. Only a folder that plainly is not
// there holds none: one that cannot be read, for whatever reason, would
// lose its keys unseen.
TMinisignFault FilesIn(const std::string& folder, std::vector<std::string>& files, bool& there) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(PathFromUtf8(folder), ec);
  // The type is tested before ec, as status may also set ec for a missing path. A status that
  // fails otherwise has the type none, counts as there and ends as Unreadable.
  there = status.type() != fs::file_type::not_found;
  if (!there) return {};
  if (ec) return {TSignatureFault::Unreadable, ec.message()};
  if (!fs::is_directory(status)) return {TSignatureFault::NotAFile, {}};
  std::vector<std::string> found;
  fs::directory_iterator it(PathFromUtf8(folder), ec);
  // A failed increment sets ec and ends the loop, and the names found so far are dropped: files is
  // filled only by a complete listing. Subfolders are listed too and left to ReadKey to judge.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) found.push_back(Utf8Of(it->path()));
  if (ec) return {TSignatureFault::Unreadable, ec.message()};
  std::sort(found.begin(), found.end());
  files = std::move(found);
  return {};
}

// A key file read and checked to be a key that can verify.
TMinisignFault ReadKey(const std::string& file, TPublicKey& key) {
  std::string text;
  TMinisignFault f = ReadSmallFile(file, text);
  if (f.Fault == TSignatureFault::None) f = ParsePublicKey(text, key);
  // Only Invalid rejects the key. Unavailable lets it through, so that Verify later refuses with
  // CannotVerify instead of the key being called bad.
  if (f.Fault == TSignatureFault::None && CheckEd25519Key(key.Key) == TCryptoAnswer::Invalid)
    f = {TSignatureFault::NotACurvePoint, {}};
  return f;
}

TSignatureCheck Refuse(TSignatureCheck check, TSignatureFault fault) {
  check.State = TSignatureState::Refused;
  check.Fault = fault;
  return check;
}

TSignatureCheck BadKey(TSignatureCheck check, const std::string& file, const TMinisignFault& fault) {
  check.KeyFile = file;
  check.KeyFault = fault.Fault;
  // Assigns only the TFaultDetail base; the ids and ignored files gathered so far stay in the
  // check.
  static_cast<TFaultDetail&>(check) = fault.detail();
  return Refuse(std::move(check), TSignatureFault::BadTrustedKey);
}

void Trust(TSignatureCheck& check, std::vector<TTrustedKey>& keys, TTrustedKey key) {
  const std::string id = KeyIdText(key.Key.KeyId);
  // An id is told once, but the key is kept even when its id is already listed, since different
  // keys can share one and Verify tries each until one passes.
  if (std::find(check.TrustedKeyIds.begin(), check.TrustedKeyIds.end(), id) == check.TrustedKeyIds.end())
    check.TrustedKeyIds.push_back(id);
  keys.push_back(std::move(key));
}

// The keys of one folder the administrator keeps; the files that are none
// go to `check.Ignored`. Nothing, not even a fault, where the folder is not
// there.
std::optional<TSignatureCheck> LoadFolder(const std::string& folder, TSignatureCheck& check,
                                          std::vector<TTrustedKey>& keys) {
  std::vector<std::string> files;
  bool there = false;
  if (TMinisignFault f = FilesIn(folder, files, there); f.Fault != TSignatureFault::None) {
    check.KeyFile = folder;
    check.KeyFault = f.Fault;
    static_cast<TFaultDetail&>(check) = f.detail();
    return Refuse(check, TSignatureFault::KeyFolderUnreadable);
  }
  // An empty folder adds nothing to Ignored, so alone it leads to NoKey, not to NoUsableKey.
  if (files.empty()) return std::nullopt;
  // Whoever may change the folder could put a key in it, so none of its files is read; each is
  // listed with the path that is open.
  if (std::string open = WritableByOthers(folder, true); !open.empty()) {
    for (const std::string& file : files) check.Ignored.push_back({file, TSignatureFault::OthersMayWrite, {open}});
    return std::nullopt;
  }
  for (const std::string& file : files) {
    TTrustedKey key{{}, file};
    TMinisignFault f = ReadKey(file, key.Key);
    // Only a file that is a key gets this test, so a file that is none keeps its own fault. A bad
    // file is passed over here, while one named in KeyFiles refuses the whole check.
    if (f.Fault == TSignatureFault::None)
      if (std::string open = WritableByOthers(file, false); !open.empty()) f = {TSignatureFault::OthersMayWrite, open};
    if (f.Fault != TSignatureFault::None)
      check.Ignored.push_back({file, f.Fault, f.detail()});
    else
      Trust(check, keys, std::move(key));
  }
  return std::nullopt;
}

// Every key trusted, or the check refused: for a key named that is none, a
// key folder that cannot be read, or folders that hold files but no key.
std::optional<TSignatureCheck> LoadKeys(const TTrust& trust, TSignatureCheck& check, std::vector<TTrustedKey>& keys) {
  for (const std::string& file : trust.KeyFiles) {
    TTrustedKey key{{}, file};
    if (TMinisignFault f = ReadKey(file, key.Key); f.Fault != TSignatureFault::None) return BadKey(check, file, f);
    Trust(check, keys, std::move(key));
  }
  // An absent KeyFolders means the default folders; a list that is given but empty means no
  // folders at all.
  for (const std::string& folder : trust.KeyFolders ? *trust.KeyFolders : DefaultKeyFolders())
    if (auto refused = LoadFolder(folder, check, keys)) return refused;
  // Without this refusal a folder holding nothing but rejected files would look like no key at
  // all, and CheckWithKeys would answer NoKey. One usable key is enough to go on.
  if (keys.empty() && !check.Ignored.empty()) return Refuse(check, TSignatureFault::NoUsableKey);
  return std::nullopt;
}

// The signature made by `key`, its trusted comment included.
std::pair<TCryptoAnswer, TCryptoAnswer> VerifyWith(const TPublicKey& key, const TMinisignature& sig,
                                                   const std::vector<std::uint8_t>& bytes) {
  std::optional<std::array<std::uint8_t, 64>> digest;
  if (sig.Prehashed) digest = Blake2b512(bytes.data(), bytes.size());
  // A digest that could not be made counts as Unavailable, not as a bad signature.
  const TCryptoAnswer file =
      sig.Prehashed ? digest ? VerifyEd25519(key.Key, sig.Signature, digest->data(), 64) : TCryptoAnswer::Unavailable
                    : VerifyEd25519(key.Key, sig.Signature, bytes.data(), bytes.size());
  std::vector<std::uint8_t> signedComment(sig.Signature.begin(), sig.Signature.end());
  signedComment.insert(signedComment.end(), sig.TrustedComment.begin(), sig.TrustedComment.end());
  // The comment is verified only under a key that passed the file; otherwise its answer repeats
  // the file's. A comment of 20 bytes makes 64 + 20 = 84 bytes to verify.
  const TCryptoAnswer comment = file == TCryptoAnswer::Valid ? VerifyEd25519(key.Key, sig.GlobalSignature,
                                                                             signedComment.data(), signedComment.size())
                                                             : file;
  return {file, comment};
}

TSignatureCheck Verify(TSignatureCheck check, const TMinisignature& sig, const std::vector<TTrustedKey>& keys,
                       const std::vector<std::uint8_t>& bytes) {
  // Two makers' keys may share an id by chance or by malice: each is tried,
  // and the best answer any of them gives stands.
  const auto rank = [](const std::pair<TCryptoAnswer, TCryptoAnswer>& a) {
    // Ranks run from 0, no answer, through 1, wrong file signature, and 2, wrong comment, to 3,
    // both valid. If two keys of one id give 1 and 3, the package is verified; with 1 and 2, the
    // fault told is BadTrustedComment.
    if (a.first == TCryptoAnswer::Unavailable || a.second == TCryptoAnswer::Unavailable) return 0;
    if (a.first != TCryptoAnswer::Valid) return 1;
    return a.second == TCryptoAnswer::Valid ? 3 : 2;
  };
  // Kept apart from best, which starts as Unavailable: without it a signature by an unlisted key
  // would end as CannotVerify instead of UnknownKey.
  bool known = false;
  std::pair<TCryptoAnswer, TCryptoAnswer> best{TCryptoAnswer::Unavailable, TCryptoAnswer::Unavailable};
  for (const TTrustedKey& key : keys) {
    if (key.Key.KeyId != sig.KeyId) continue;
    const auto answer = VerifyWith(key.Key, sig, bytes);
    if (!known || rank(answer) > rank(best)) best = answer;
    known = true;
    if (rank(best) == 3) break;
  }
  if (!known) return Refuse(std::move(check), TSignatureFault::UnknownKey);
  const auto [file, comment] = best;
  if (file == TCryptoAnswer::Unavailable || comment == TCryptoAnswer::Unavailable)
    return Refuse(std::move(check), TSignatureFault::CannotVerify);
  if (file != TCryptoAnswer::Valid) return Refuse(std::move(check), TSignatureFault::BadSignature);
  if (comment != TCryptoAnswer::Valid) return Refuse(std::move(check), TSignatureFault::BadTrustedComment);
  check.State = TSignatureState::Verified;
  return check;
}

TSignatureCheck CheckWithKeys(const std::vector<std::uint8_t>& bytes, const std::string& packageFile,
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
    // These facts come from a file that parsed but is not verified yet, and they stay in the
    // result even if Verify refuses.
    check.Present = true;
    check.KeyId = KeyIdText(sig.KeyId);
    check.TrustedComment = sig.TrustedComment;
    check.Prehashed = sig.Prehashed;
  }
  // This test has to come before the one for f: with no key, a missing or malformed signature file
  // is not a refusal.
  if (keys.empty()) {
    check.State = TSignatureState::NoKey;
    return check;
  }
  if (f.Fault != TSignatureFault::None) {
    static_cast<TFaultDetail&>(check) = f.detail();
    return Refuse(std::move(check), f.Fault);
  }
  return Verify(std::move(check), sig, keys, bytes);
}

}  // namespace

// State comes back as NoKey, Verified or Refused. AllowUnsigned is not read here, so the caller
// sees the refusal itself.
TSignatureCheck CheckSignature(const std::vector<std::uint8_t>& bytes, const std::string& packageFile,
                               const TTrust& trust) {
  return CheckWithKeys(bytes, packageFile, trust);
}

std::vector<std::string> FilesTheCheckReads(const std::string& packageFile, const TTrust& trust) {
  std::vector<std::string> files = trust.KeyFiles;
  if (!packageFile.empty())
    files.push_back(trust.SignatureFile.empty() ? packageFile + ".minisig" : trust.SignatureFile);
  for (const std::string& folder : trust.KeyFolders ? *trust.KeyFolders : DefaultKeyFolders()) {
    std::vector<std::string> inFolder;
    bool there = false;
    // The fault can be dropped because a failed listing leaves inFolder empty. Files that
    // LoadFolder would pass over are listed as well.
    FilesIn(folder, inFolder, there);
    files.insert(files.end(), inFolder.begin(), inFolder.end());
  }
  return files;
}
