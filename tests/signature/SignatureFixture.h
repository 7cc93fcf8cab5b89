#pragma once

// Keys and signatures that minisign made for this run, in a folder of the
// test's own, for the signature suites of both systems.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Base64.h"
#include "CheckSignature.h"
#include "Files.h"
#include "SignatureWords.h"

namespace sigtest {

namespace fs = std::filesystem;
using testsupport::ReadFile;

inline void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

inline std::string EncodeBase64(const std::string& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const auto at = [&](std::size_t k) { return k < bytes.size() ? static_cast<std::uint8_t>(bytes[k]) : 0u; };
    const unsigned n = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    text += kAlphabet[(n >> 18) & 0x3F];
    text += kAlphabet[(n >> 12) & 0x3F];
    text += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 0x3F] : '=';
    text += i + 2 < bytes.size() ? kAlphabet[n & 0x3F] : '=';
  }
  return text;
}

// The 32 key bytes of a public key file.
inline std::string KeyBytesOf(const std::string& keyFile) {
  const std::string line = keyFile.substr(keyFile.find('\n') + 1, 56);
  const auto bytes = DecodeBase64(line);
  return std::string(bytes->begin() + 10, bytes->end());
}

// The key file `keyFile` with its id kept and `bytes` for its 32 key bytes.
inline std::string KeyWithBytes(const std::string& keyFile, const std::string& bytes) {
  const std::string line = keyFile.substr(keyFile.find('\n') + 1, 56);
  const auto decoded = DecodeBase64(line);
  return "untrusted comment: a key with another's bytes\n" +
         EncodeBase64(std::string(decoded->begin(), decoded->begin() + 10) + bytes) + "\n";
}

// Keys and signatures that minisign made for this run (make-signatures.sh,
// which ctest runs first), copied into a folder of the test's own.
class Check : public ::testing::Test {
 public:
  void SetUp() override {
    const fs::path made = VORN_SIGNATURES_DIR;
    ASSERT_TRUE(fs::exists(made / "package.bin.legacy"))
        << made << " holds no signatures: tests/signature/make-signatures.sh makes them";
    for (const char* name :
         {"maker.pub", "other.pub", "package.bin", "package.bin.minisig", "package.bin.legacy", "package.bin.long"})
      fs::copy_file(made / name, dir / name);
    content = ReadFile(package);
  }

  // Checks `bytes` as read from the package file, trusting `keys` and no folder.
  TSignatureCheck check(const std::string& bytes, std::vector<std::string> keys, std::string signature = {}) {
    TTrust trust;
    trust.KeyFiles = std::move(keys);
    trust.KeyFolders = std::vector<std::string>{};
    trust.SignatureFile = std::move(signature);
    return CheckSignature(Bytes(bytes), package.string(), trust);
  }

  const testsupport::TTempFolder temp{"vorn_sig"};
  const fs::path dir = temp.path();
  const fs::path package = dir / "package.bin";
  const std::string maker = (dir / "maker.pub").string(), other = (dir / "other.pub").string();
  std::string content;  // the signed package's bytes
};

}  // namespace sigtest
