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
#include "SignatureFixture.h"

namespace {

using namespace sigtest;
using F = TSignatureFault;

// Each case pairs a text with the bytes it must give, or with nullopt where it must be refused. In
// "Zg==" the letters stand for 25 and 32, which give the byte 25 * 4 + 2 = 102, "f", and four
// spare zero bits. In "Zh==" the h is 33, so a spare bit is set; accepting it would let two texts
// mean the same byte.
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
    // An ASSERT, because the step below dereferences both optionals: a text decoded against
    // expectation would otherwise read an empty c.bytes.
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
  // The id is stored lowest byte first and printed highest first: the key line decodes to "Ed" and
  // then C2 EC D8 6B EC 31 AC A0, which read backwards is A0AC31EC6BD8ECC2.
  EXPECT_EQ(KeyIdText(key.KeyId), "A0AC31EC6BD8ECC2");
  TMinisignature sig;
  EXPECT_EQ(ParseSignature(std::string(kSigHead) + kSigLine + kSigTail, sig).Fault, F::None);
  // "RUTC" at the start of the signature line decodes to "ED" and C2. The capital D marks a
  // signature over the file's hash; the legacy mode has "Ed" there.
  EXPECT_TRUE(sig.Prehashed);
  EXPECT_EQ(KeyIdText(sig.KeyId), "A0AC31EC6BD8ECC2");
  EXPECT_EQ(sig.TrustedComment, "tc here");
  // Lines ending in CR LF, as a file copied through Windows has them.
  std::string crlf;
  for (const char c : std::string(kSigHead) + kSigLine + kSigTail)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ParseSignature(crlf, sig).Fault, F::None);
}

TEST(Minisign, TakesAKeyAsAnEditorOrTheToolsPrintLeftIt) {
  // Cutting after the first line end leaves the key line with its own line end. The bare form
  // drops that too, leaving 56 characters for 42 bytes: 2 of algorithm, 8 of id, 32 of key.
  const std::string line = std::string(kPub).substr(std::string(kPub).find('\n') + 1);
  const std::string bare = line.substr(0, line.size() - 1);
  for (const std::string& text :
       {"\xEF\xBB\xBF" + std::string(kPub), line, bare, bare + "\r\n", "\xEF\xBB\xBF" + bare + "\r\n",
        "untrusted comment: minisign public key A0AC31EC6BD8ECC2\r\n" + bare + "\r\n"}) {
    TPublicKey key;
    EXPECT_EQ(ParsePublicKey(text, key).Fault, F::None) << text;
    EXPECT_EQ(KeyIdText(key.KeyId), "A0AC31EC6BD8ECC2") << text;
  }
}

// Some texts have more than one defect, so the table also fixes the order of the checks: "XGBj" is
// far too short for a global signature, yet a NUL byte or a wrong prefix in the line above it must
// be told as Layout. The byte order mark that a key may carry is refused before a signature.
TEST(Minisign, RefusesWhatIsNotOne) {
  const std::string sig = std::string(kSigHead) + kSigLine + kSigTail;
  const struct {
    const char* name;
    // A std::string, so that a text can hold a NUL. That case gives its length by hand: 17
    // characters of "trusted comment: ", then a, NUL, b and the line end make 21. Without the
    // length the text would end after the a.
    std::string text;
    bool isKey;
    // The short keys have 52 characters, which decode cleanly to 39 bytes instead of 42, hence
    // WrongLength and not BadBase64. "RVTC" decodes to "ET" in a line of the right length, so only
    // the algorithm is wrong there.
    F fault;
  } cases[] = {
      {"empty key", "", true, F::Empty},
      {"empty signature", "", false, F::Empty},
      {"huge key", std::string(kPub) + std::string(kMaxMinisignFileBytes, 'A'), true, F::TooLarge},
      {"huge signature", sig + std::string(kMaxMinisignFileBytes, 'A'), false, F::TooLarge},
      {"a byte order mark before a signature", "\xEF\xBB\xBF" + sig, false, F::Layout},
      {"a bare line that is no key", "RWTC7Nhr7DGsoPMSpOCle3jsHagh7P1TRAIC5HHBcgwNZedlKpTf\n", true, F::WrongLength},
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

// The first check names no signature file and gets the prehashed signature; the second names the
// legacy one. Their trusted comments differ, which shows that the second result comes from the
// file that was named.
TEST_F(Check, BothModesPassTheirTrustedKey) {
  TSignatureCheck c = check(content, {maker});
  EXPECT_EQ(c.State, TSignatureState::Verified) << SignatureRecord(c);
  EXPECT_TRUE(c.Prehashed);
  EXPECT_EQ(c.TrustedComment, "build 7");
  c = check(content, {maker}, package.string() + ".legacy");
  EXPECT_EQ(c.State, TSignatureState::Verified) << SignatureRecord(c);
  EXPECT_FALSE(c.Prehashed);
  EXPECT_EQ(c.TrustedComment, "legacy 7");
}

TEST_F(Check, RefusesWhatTheTrustedKeyDidNotSign) {
  std::string changed = content;
  changed[3] = static_cast<char>(changed[3] ^ 0x01);
  const std::string sig = ReadFile(package.string() + ".minisig");
  std::string badComment = sig;
  // The signature over the package still matches here. What must fail is the global signature,
  // which covers that signature together with the trusted comment, so the fault is
  // BadTrustedComment and not BadSignature.
  badComment[badComment.find("build 7")] = 'B';
  Write(dir / "comment.minisig", badComment);
  std::string badSig = sig;
  // This is the character at index 29 of the signature line, behind the first 14 that hold the
  // algorithm and the key id. The id still matches, so the fault is BadSignature and not
  // UnknownKey. A and B are both base64 letters, so the line still decodes, and taking the one not
  // already there guarantees a change.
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
    EXPECT_EQ(result.Fault, c.fault) << c.name << ": " << SignatureRecord(result);
  }
  const TSignatureCheck foreign = check(content, {other});
  EXPECT_NE(SignatureRecord(foreign).find(foreign.KeyId), std::string::npos) << SignatureRecord(foreign);
  EXPECT_NE(SignatureRecord(foreign).find(foreign.TrustedKeyIds.at(0)), std::string::npos) << SignatureRecord(foreign);
}

TEST_F(Check, WithNoTrustedKeyNothingIsRefusedAndASignatureIsTold) {
  // The bytes are wrong on purpose: with no key nothing is verified, so even content that does not
  // match its signature gives NoKey and not Refused.
  const TSignatureCheck told = check("changed bytes", {});
  EXPECT_EQ(told.State, TSignatureState::NoKey);
  EXPECT_TRUE(told.Present);
  EXPECT_NE(SignatureRecord(told).find("not checked: no trusted key"), std::string::npos) << SignatureRecord(told);
  // With a key to trust, this same absent signature is Refused as Missing; without one it is only
  // told as not present.
  const TSignatureCheck none = check(content, {}, (dir / "none.minisig").string());
  EXPECT_EQ(none.State, TSignatureState::NoKey);
  EXPECT_FALSE(none.Present);
}

TEST_F(Check, KeysComeFromTheFoldersToo) {
  // A folder stands in for the system's folder.
  const fs::path system = dir / "system";
  fs::create_directories(system);
  fs::copy_file(maker, system / "maker.pub");
  TTrust trust;
  // The trust is filled in by hand because check() sets an empty folder list. The missing folder
  // stands first, so a search that gave up there would never reach the key.
  trust.KeyFolders = std::vector<std::string>{(dir / "missing").string(), system.string()};
  EXPECT_EQ(CheckSignature(Bytes(content), package.string(), trust).State, TSignatureState::Verified);
  EXPECT_EQ(CheckSignature(Bytes("changed"), package.string(), trust).State, TSignatureState::Refused);
  // A file that is no key is named, never passed over unseen; the keys
  // beside it stay trusted.
  Write(system / "README", "not a key");
  Write(system / "broken.pub", "untrusted comment: x\nnot base64\n");
  const TSignatureCheck named = CheckSignature(Bytes(content), package.string(), trust);
  EXPECT_EQ(named.State, TSignatureState::Verified) << SignatureRecord(named);
  // An ASSERT, as the entries are indexed below. The indexes rest on the order of the list: README
  // before broken.pub, as in a sort by byte value, where R is 0x52 and b is 0x62.
  ASSERT_EQ(named.Ignored.size(), 2u) << SignatureRecord(named);
  EXPECT_EQ(fs::path(named.Ignored[0].File).filename(), "README");
  EXPECT_EQ(named.Ignored[1].Fault, F::BadBase64);
  EXPECT_NE(SignatureRecord(named).find("broken.pub"), std::string::npos) << SignatureRecord(named);
  // Files but no key: every package is refused, the files named.
  fs::remove(system / "maker.pub");
  const TSignatureCheck none = CheckSignature(Bytes(content), package.string(), trust);
  EXPECT_EQ(none.State, TSignatureState::Refused);
  EXPECT_EQ(none.Fault, F::NoUsableKey);
  EXPECT_NE(SignatureRecord(none).find("README"), std::string::npos) << SignatureRecord(none);
  // An empty folder is no trust at all, as a missing one.
  fs::remove(system / "README");
  fs::remove(system / "broken.pub");
  // These bytes were never signed, so they would be Refused if any trust were left; NoKey shows
  // that the emptied folder no longer counts.
  EXPECT_EQ(CheckSignature(Bytes("changed"), package.string(), trust).State, TSignatureState::NoKey);
}

TEST_F(Check, AKeyIsTrustedWhateverAnEditorNamedOrMadeOfIt) {
  const std::string key = ReadFile(maker);
  const std::string line = key.substr(key.find('\n') + 1);
  std::string crlf;
  for (const char c : key) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"maker.pub.txt", key},                          // hidden extensions
      {"maker.pub", "\xEF\xBB\xBF" + crlf},            // Notepad's byte order mark and line ends
      {"maker.key.pub", line},                         // the bare line minisign -P prints
      {"Maker Key", line.substr(0, line.size() - 1)},  // and without its line end
  };
  for (const auto& c : cases) {
    // Each case has a folder of its own, so the key can come only from the file under test and not
    // from one that an earlier case wrote.
    const fs::path keys = dir / "keys" / c.name;
    fs::create_directories(keys);
    Write(keys / c.name, c.text);
    TTrust trust;
    trust.KeyFolders = std::vector<std::string>{keys.string()};
    const TSignatureCheck result = CheckSignature(Bytes(content), package.string(), trust);
    EXPECT_EQ(result.State, TSignatureState::Verified) << c.name << ": " << SignatureRecord(result);
    EXPECT_TRUE(result.Ignored.empty()) << c.name;
  }
}

TEST_F(Check, TheLongestTrustedCommentTheToolWritesIsVerified) {
  const TSignatureCheck c = check(content, {maker}, package.string() + ".long");
  EXPECT_EQ(c.State, TSignatureState::Verified) << SignatureRecord(c);
  EXPECT_EQ(c.TrustedComment, std::string(4077, 'c'));
}

// A key with the maker's id but another maker's 32 bytes: the id alone
// must never hide the real key behind it.
TEST_F(Check, EveryTrustedKeyOfTheSignaturesIdIsTried) {
  const std::string forged = KeyWithBytes(ReadFile(maker), KeyBytesOf(ReadFile(other)));
  Write(dir / "a-forged.pub", forged);
  // Both orders matter. With the forged key first, a search that stopped at the first matching id
  // would refuse the package; with the real key first, the later one must not undo the match.
  for (const auto& keys : {std::vector<std::string>{(dir / "a-forged.pub").string(), maker},
                           std::vector<std::string>{maker, (dir / "a-forged.pub").string()}}) {
    const TSignatureCheck c = check(content, keys);
    EXPECT_EQ(c.State, TSignatureState::Verified) << SignatureRecord(c);
  }
  const TSignatureCheck alone = check(content, {(dir / "a-forged.pub").string()});
  // BadSignature and not UnknownKey, because the id is a trusted one and only the bytes behind it
  // do not fit.
  EXPECT_EQ(alone.Fault, F::BadSignature) << SignatureRecord(alone);
}

// Keys with the maker's id whose 32 bytes are damaged: named as keys no
// signature can be checked with, and the package refused; never an abort
// inside the cryptography library.
TEST_F(Check, ADamagedKeyIsRefusedNotFollowedIntoACrash) {
  const struct {
    const char* name;
    // The number y is stored lowest byte first, and the top bit of the last byte is the sign of x:
    // "01", zeros and "80" mean y = 1 with the sign set. The prime p is 2^255 - 19, stored as ed,
    // then ff bytes, then 7f; with ec in front it is p - 1.
    const char* hex;  // the 32 key bytes, as stored
    // NotACurvePoint is looked for in KeyFault, beside a Fault of BadTrustedKey; BadSignature is
    // looked for in Fault itself. The two BadSignature rows are mostly zero bytes too, so a filter
    // that refused keys for looking empty would fail on them.
    F fault;
  } cases[] = {
      {"all zero", "0000000000000000000000000000000000000000000000000000000000000000", F::NotACurvePoint},
      {"y = 1, the neutral point", "0100000000000000000000000000000000000000000000000000000000000000",
       F::NotACurvePoint},
      {"y = 1 with the sign of x set", "0100000000000000000000000000000000000000000000000000000000000080",
       F::NotACurvePoint},
      {"y = 2, off the curve", "0200000000000000000000000000000000000000000000000000000000000000", F::NotACurvePoint},
      {"y = 3, on the curve but tiny", "0300000000000000000000000000000000000000000000000000000000000000",
       F::NotACurvePoint},
      {"y = 5", "0500000000000000000000000000000000000000000000000000000000000000", F::NotACurvePoint},
      {"y = p - 1, of order 2", "ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f", F::NotACurvePoint},
      {"y = p, not reduced", "edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f", F::NotACurvePoint},
      {"all ones", "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff", F::NotACurvePoint},
      {"a point of order 8", "c7176a703d4dd84fba3c0b760d10670f2a2053fa2c39ccc64ec7fd7792ac03fa", F::NotACurvePoint},
      {"a tiny x", "3126711e11ef574692935381d2cd2bbab5dd113c4010f91fd7c4dd7b12bf431a", F::NotACurvePoint},
      // Sound points, just not the maker's: the signature does not match.
      {"y just above 2^192", "0200000000000000000000000000000000000000000000000100000000000080", F::BadSignature},
      {"y above 2^200", "0100000000000000000000000000000000000000000000000001000000000000", F::BadSignature},
  };
  const std::string key = ReadFile(maker);
  for (const auto& c : cases) {
    std::string bytes;
    for (std::size_t i = 0; i < 64; i += 2)
      bytes += static_cast<char>(std::stoi(std::string(c.hex + i, 2), nullptr, 16));
    const fs::path file = dir / "damaged.pub";
    // The maker's id is kept so that the signature points to this key. With another id the refusal
    // could be a mere UnknownKey and would say nothing about the damaged bytes.
    Write(file, KeyWithBytes(key, bytes));
    const TSignatureCheck named = check(content, {file.string()});
    EXPECT_EQ(named.State, TSignatureState::Refused) << c.name;
    if (c.fault == F::NotACurvePoint) {
      EXPECT_EQ(named.Fault, F::BadTrustedKey) << c.name << ": " << SignatureRecord(named);
      EXPECT_EQ(named.KeyFault, F::NotACurvePoint) << c.name << ": " << SignatureRecord(named);
    } else {
      EXPECT_EQ(named.Fault, c.fault) << c.name << ": " << SignatureRecord(named);
    }
    // In a folder it is named, and with no other key every package is refused.
    const fs::path keys = dir / "keys";
    fs::create_directories(keys);
    Write(keys / "damaged.pub", KeyWithBytes(key, bytes));
    TTrust trust;
    trust.KeyFolders = std::vector<std::string>{keys.string()};
    const TSignatureCheck inFolder = CheckSignature(Bytes(content), package.string(), trust);
    // Only the state is compared, since the cases get here by different ways: a damaged key leaves
    // the folder without a usable one, while a sound point is tried and does not match.
    EXPECT_EQ(inFolder.State, TSignatureState::Refused) << c.name;
  }
}

}  // namespace
