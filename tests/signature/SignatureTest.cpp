// The minisign files read strictly, and packages checked against keys and
// signatures that minisign itself makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Base64.h"
#include "CheckSignature.h"
#include "Files.h"
#include "KeyFolders.h"
#include "Minisign.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using F = TSignatureFault;

TEST(Base64, DecodesTheStandardAlphabetStrictly) {
  const struct {
    const char* text;
    std::optional<std::string> bytes;
  } cases[] = {
      {"", ""},
      {"Zg==", "f"},
      {"Zm8=", "fo"},
      {"Zm9v", "foo"},
      {"Zm9vYmFy", "foobar"},
      {"+/+/", "\xfb\xff\xbf"},
      {"Zg=", std::nullopt},   // length not a multiple of 4
      {"Zh==", std::nullopt},  // bits left over after the last byte
      {"Z===", std::nullopt},
      {"Zm9v\n", std::nullopt},
      {"Zm 9", std::nullopt},
      {"Zg=a", std::nullopt},
      {"-_==", std::nullopt},  // the URL alphabet is another one
      {"====", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto decoded = DecodeBase64(c.text);
    ASSERT_EQ(decoded.has_value(), c.bytes.has_value()) << c.text;
    if (decoded) {
      EXPECT_EQ(std::string(decoded->begin(), decoded->end()), *c.bytes) << c.text;
    }
  }
}

// A public key and a signature as minisign writes them (key id A0AC31EC6BD8ECC2).
constexpr const char* kPub =
    "untrusted comment: minisign public key A0AC31EC6BD8ECC2\n"
    "RWTC7Nhr7DGsoPMSpOCle3jsHagh7P1TRAIC5HHBcgwNZedlKpTfykKv\n";
constexpr const char* kSigHead = "untrusted comment: signature from minisign secret key\n";
constexpr const char* kSigLine =
    "RUTC7Nhr7DGsoKzA6VO7ZMpBebrsLyEYdhy4T0RELtecW7o5N4T5w1oojZ2d3Yn+PJU1YuPXCu9eEPzK3Hg2664NRTgm2Cubgwo=\n";
constexpr const char* kSigTail =
    "trusted comment: tc here\n"
    "XGBjb08ogDYZpAIEJG6THWdGoGEuP/ekR7+XqLk5OJ9luba0IhoviUKn4RTgzGatAOVId1mbcS9SpdBGXy9JBg==\n";

TEST(Minisign, ReadsWhatTheToolWrites) {
  TPublicKey key;
  EXPECT_EQ(ParsePublicKey(kPub, key).Fault, F::None);
  EXPECT_EQ(KeyIdText(key.KeyId), "A0AC31EC6BD8ECC2");
  TMinisignature sig;
  EXPECT_EQ(ParseSignature(std::string(kSigHead) + kSigLine + kSigTail, sig).Fault, F::None);
  EXPECT_TRUE(sig.Prehashed);
  EXPECT_EQ(KeyIdText(sig.KeyId), "A0AC31EC6BD8ECC2");
  EXPECT_EQ(sig.TrustedComment, "tc here");
  // Lines ending in CR LF, as a file copied through Windows has them.
  std::string crlf;
  for (const char c : std::string(kSigHead) + kSigLine + kSigTail)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ParseSignature(crlf, sig).Fault, F::None);
}

TEST(Minisign, RefusesWhatIsNotOne) {
  const std::string sig = std::string(kSigHead) + kSigLine + kSigTail;
  const struct {
    const char* name;
    std::string text;
    bool isKey;
    F fault;
  } cases[] = {
      {"empty key", "", true, F::Empty},
      {"empty signature", "", false, F::Empty},
      {"huge key", std::string(kPub) + std::string(5000, 'A'), true, F::TooLarge},
      {"huge signature", sig + std::string(5000, 'A'), false, F::TooLarge},
      {"one line", "untrusted comment: x\n", true, F::Layout},
      {"a third line", std::string(kPub) + "\n", true, F::Layout},
      {"no untrusted comment", "comment: x\nRWTC7Nhr7DGsoPMSpOCle3jsHagh7P1TRAIC5HHBcgwNZedlKpTfykKv\n", true,
       F::Layout},
      {"bad base64", "untrusted comment: x\nRWTC7Nhr7DGsoPMSpOCle3jsHagh7P1TRAIC5HHBcgwNZedlKpTfykK!\n", true,
       F::BadBase64},
      {"key too short", "untrusted comment: x\nRWTC7Nhr7DGsoPMSpOCle3jsHagh7P1TRAIC5HHBcgwNZedlKpTf\n", true,
       F::WrongLength},
      {"a signature as a key", std::string(kSigHead) + kSigLine, true, F::WrongLength},
      {"unknown key algorithm", "untrusted comment: x\nRVTC7Nhr7DGsoPMSpOCle3jsHagh7P1TRAIC5HHBcgwNZedlKpTfykKv\n",
       true, F::UnknownAlgorithm},
      {"a key as a signature", std::string(kPub) + kSigTail, false, F::WrongLength},
      {"unknown signature algorithm",
       std::string(kSigHead) +
           "RVTC7Nhr7DGsoKzA6VO7ZMpBebrsLyEYdhy4T0RELtecW7o5N4T5w1oojZ2d3Yn+PJU1YuPXCu9eEPzK3Hg2664NRTgm2Cubgwo=\n" +
           kSigTail,
       false, F::UnknownAlgorithm},
      {"no trusted comment", std::string(kSigHead) + kSigLine + "comment: tc\nXGBj\n", false, F::Layout},
      {"global signature short", std::string(kSigHead) + kSigLine + "trusted comment: tc\nXGBjb08o\n", false,
       F::WrongLength},
      {"a NUL byte", std::string(kSigHead) + kSigLine + std::string("trusted comment: a\0b\n", 21) + "XGBj\n", false,
       F::Layout},
  };
  for (const auto& c : cases) {
    TPublicKey key;
    TMinisignature signature;
    EXPECT_EQ((c.isKey ? ParsePublicKey(c.text, key) : ParseSignature(c.text, signature)).Fault, c.fault) << c.name;
  }
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Keys and signatures that minisign made for this run (make-signatures.sh,
// which ctest runs first), copied into a folder of the test's own.
class Check : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path made = VORN_SIGNATURES_DIR;
    ASSERT_TRUE(fs::exists(made / "package.bin.legacy"))
        << made << " holds no signatures: tests/signature/make-signatures.sh makes them";
    for (const char* name : {"maker.pub", "other.pub", "package.bin", "package.bin.minisig", "package.bin.legacy"})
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

  const testsupport::TTempFolder folder{"vorn_sig"};
  const fs::path dir = folder.path();
  const fs::path package = dir / "package.bin";
  const std::string maker = (dir / "maker.pub").string(), other = (dir / "other.pub").string();
  std::string content;  // the signed package's bytes
};

TEST_F(Check, BothModesPassTheirTrustedKey) {
  TSignatureCheck c = check(content, {maker});
  EXPECT_EQ(c.State, TSignatureState::Verified) << c.Account;
  EXPECT_TRUE(c.Prehashed);
  EXPECT_EQ(c.TrustedComment, "build 7");
  c = check(content, {maker}, package.string() + ".legacy");
  EXPECT_EQ(c.State, TSignatureState::Verified) << c.Account;
  EXPECT_FALSE(c.Prehashed);
  EXPECT_EQ(c.TrustedComment, "legacy 7");
}

TEST_F(Check, RefusesWhatTheTrustedKeyDidNotSign) {
  std::string changed = content;
  changed[3] = static_cast<char>(changed[3] ^ 0x01);
  const std::string sig = ReadFile(package.string() + ".minisig");
  std::string badComment = sig;
  badComment[badComment.find("build 7")] = 'B';
  Write(dir / "comment.minisig", badComment);
  std::string badSig = sig;
  badSig[sig.find('\n') + 30] = badSig[sig.find('\n') + 30] == 'A' ? 'B' : 'A';
  Write(dir / "sig.minisig", badSig);
  const struct {
    const char* name;
    std::string content;
    std::vector<std::string> keys;
    std::string signature;
    F fault;
  } cases[] = {
      {"one byte changed, prehashed", changed, {maker}, "", F::BadSignature},
      {"one byte changed, legacy", changed, {maker}, package.string() + ".legacy", F::BadSignature},
      {"another file's bytes", "another file", {maker}, "", F::BadSignature},
      {"signature changed", content, {maker}, (dir / "sig.minisig").string(), F::BadSignature},
      {"trusted comment changed", content, {maker}, (dir / "comment.minisig").string(), F::BadTrustedComment},
      {"another maker's key", content, {other}, "", F::UnknownKey},
      {"no signature", content, {maker}, (dir / "none.minisig").string(), F::Missing},
      {"a missing key file", content, {(dir / "none.pub").string()}, "", F::BadTrustedKey},
      {"a signature as the key", content, {package.string() + ".minisig"}, "", F::BadTrustedKey},
  };
  for (const auto& c : cases) {
    const TSignatureCheck result = check(c.content, c.keys, c.signature);
    EXPECT_EQ(result.State, TSignatureState::Refused) << c.name;
    EXPECT_EQ(result.Fault, c.fault) << c.name << ": " << result.Account;
  }
  const TSignatureCheck foreign = check(content, {other});
  EXPECT_NE(foreign.Account.find(foreign.KeyId), std::string::npos) << foreign.Account;
  EXPECT_NE(foreign.Account.find(foreign.TrustedKeyIds.at(0)), std::string::npos) << foreign.Account;
}

TEST_F(Check, WithNoTrustedKeyNothingIsRefusedAndASignatureIsTold) {
  const TSignatureCheck told = check("changed bytes", {});
  EXPECT_EQ(told.State, TSignatureState::NoKey);
  EXPECT_TRUE(told.Present);
  EXPECT_NE(told.Account.find("not checked: no trusted key"), std::string::npos) << told.Account;
  const TSignatureCheck none = check(content, {}, (dir / "none.minisig").string());
  EXPECT_EQ(none.State, TSignatureState::NoKey);
  EXPECT_FALSE(none.Present);
}

TEST_F(Check, KeysComeFromTheFoldersToo) {
  // A folder stands in for the system's folder: only its *.pub files count.
  fs::create_directories(dir / "system");
  fs::copy_file(maker, dir / "system" / "maker.pub");
  Write(dir / "system" / "README", "not a key");
  TTrust trust;
  trust.KeyFolders = std::vector<std::string>{(dir / "missing").string(), (dir / "system").string()};
  EXPECT_EQ(CheckSignature(Bytes(content), package.string(), trust).State, TSignatureState::Verified);
  EXPECT_EQ(CheckSignature(Bytes("changed"), package.string(), trust).State, TSignatureState::Refused);
  // A bad key file in a folder refuses rather than be passed over.
  Write(dir / "system" / "broken.pub", "untrusted comment: x\nnot base64\n");
  const TSignatureCheck broken = CheckSignature(Bytes(content), package.string(), trust);
  EXPECT_EQ(broken.Fault, F::BadTrustedKey);
  EXPECT_EQ(broken.KeyFault, F::BadBase64);
}

}  // namespace
