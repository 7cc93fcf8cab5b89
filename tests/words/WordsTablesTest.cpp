// The tables of words/: one row for every value of every fact's enum, both
// voices filled from the same facts, the operator's Polish free of English
// and translated, the record's English the same whatever the language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "BenchWords.h"
#include "FailureWords.h"
#include "Language.h"
#include "PackageWords.h"
#include "SignatureWords.h"
#include "Words.h"

namespace {

// Every value of an enum, from its first (0) to its last.
template <class E>
std::vector<E> ValuesUpTo(E last) {
  std::vector<E> values;
  for (int i = 0; i <= static_cast<int>(last); ++i) values.push_back(static_cast<E>(i));
  return values;
}

// How many rows each value has, and rows for values past the last.
template <class E, class TRow, class TKey>
void ExpectOneRowEach(const char* table, std::span<const TRow> rows, TKey key, E last) {
  std::map<int, int> count;
  for (const TRow& row : rows) ++count[static_cast<int>(key(row))];
  for (E value : ValuesUpTo(last))
    EXPECT_EQ(count[static_cast<int>(value)], 1) << table << ": value " << static_cast<int>(value);
  for (const auto& [value, rowsOf] : count) EXPECT_LE(value, static_cast<int>(last)) << table << ": no such value";
}

class Tables : public ::testing::Test {
 protected:
  void TearDown() override { InstallLanguage("pl"); }
};

}  // namespace

TEST_F(Tables, EveryValueHasExactlyOneRow) {
  // A failure kind has one row; NoAnswer one per step it is worded for,
  // and one (Step None) for any other step.
  std::map<std::pair<int, int>, int> failures;
  for (const TFailureRow& row : FailureRows()) {
    ++failures[{static_cast<int>(row.Kind), Value(row.Step)}];
    EXPECT_TRUE(row.Kind == TFailureKind::NoAnswer || row.Step == TStepCode::None) << static_cast<int>(row.Kind);
    EXPECT_LE(Value(row.Step), Value(kLastStepCode));
  }
  for (const auto& [key, count] : failures) EXPECT_EQ(count, 1) << key.first << "/" << key.second;
  for (TFailureKind kind : ValuesUpTo(kLastFailureKind))
    EXPECT_EQ(failures.count({static_cast<int>(kind), Value(TStepCode::None)}), 1u) << static_cast<int>(kind);

  ExpectOneRowEach(
      "left on the module", LeftOnModuleRows(), [](const TLeftRow& r) { return r.Left; }, kLastLeftOnModule);
  ExpectOneRowEach(
      "open failure", OpenFailureRows(), [](const TOpenFailureRow& r) { return r.Kind; },
      TSerialDevice::kLastOpenFailureKind);
  ExpectOneRowEach(
      "package fault", PackageFaultRows(), [](const TPackageFaultRow& r) { return r.Fault; }, kLastPackageFault);
  ExpectOneRowEach(
      "refusal", RefusalRows(), [](const TRefusalRow& r) { return r.Kind; }, kLastRefusedAs);
  ExpectOneRowEach(
      "signature fault", SignatureFaultRows(), [](const TSignatureFaultRow& r) { return r.Fault; },
      kLastSignatureFault);
  ExpectOneRowEach(
      "signature state", SignatureStateRows(), [](const TSignatureStateRow& r) { return r.State; },
      kLastSignatureState);
  ExpectOneRowEach(
      "layout fault", LayoutRows(), [](const TLayoutRow& r) { return r.Layout; }, kLastLayoutFault);
}

namespace {

// A fact told in both voices.
struct TTold {
  std::string what;  // which fact, for a failing expectation
  std::string pl;    // the operator's, in Polish
  std::string record;
};

TFailure SampleFailure(TFailureKind kind, TStepCode step, bool cameInstead) {
  TFailure f(kind);
  f.Step = step;
  f.LimitMs = 10000;
  f.Sends = 3;
  f.Record = 12;
  f.Records = 1545;
  if (cameInstead) f.CameInstead = {0xFF, 0x00};
  f.Found = 0x85;
  f.Expected = 0x84;
  TModuleIdent five;
  five.DeviceType = 5;
  f.Others = {{2, five}};
  f.PackageType = "4";
  f.SystemWords = "EBUSY";  // the system's own words may be in any language: these are in none
  return f;
}

TSignatureCheck SampleCheck(TSignatureState state, TSignatureFault fault, TSignatureFault keyFault, TLayoutFault layout,
                            bool ignored) {
  TSignatureCheck c;
  c.State = state;
  c.Fault = fault;
  c.File = "/tmp/pakiet.bin.minisig";
  c.Present = state == TSignatureState::Verified || state == TSignatureState::NoKey;
  c.KeyId = "6E1B3C5D7F9A0B2C";
  c.TrustedComment = "VORN 1.06";
  c.TrustedKeyIds = {"6E1B3C5D7F9A0B2C", "0A1B2C3D4E5F6A7B"};
  c.KeyFile = "/etc/vornflash/klucze/producent.pub";
  c.KeyFault = keyFault;
  c.Layout = layout;
  c.Found = 3;
  c.Expected = 4;
  c.Detail = layout == TLayoutFault::None ? "EACCES" : "";
  if (ignored) c.Ignored.push_back({"/etc/vornflash/klucze/stary.pub", keyFault, TFaultDetail{"", layout, 3, 4}});
  return c;
}

// Every fact the tables word, told in both voices; `told` gets them in the
// language installed.
void EachFact(
    const std::function<void(const std::string& what, const std::string& op, const std::string& record)>& told) {
  for (TFailureKind kind : ValuesUpTo(kLastFailureKind))
    for (TStepCode step : ValuesUpTo(kLastStepCode))
      for (bool came : {false, true}) {
        if (kind != TFailureKind::NoAnswer && step != TStepCode::None) continue;
        const TFailure f = SampleFailure(kind, step, came);
        const std::string what =
            "failure " + std::to_string(static_cast<int>(kind)) + "/" + std::to_string(Value(step));
        told(what, FailureText(f), FailureRecord(f));
        told(what + " hint", FailureHint(f), "");
        told(what + " after a write", ProgrammedButText(f), "");
      }
  for (TLeftOnModule left : ValuesUpTo(kLastLeftOnModule)) {
    const std::string what = "left " + std::to_string(static_cast<int>(left));
    told(what, LeftOnModuleText(left), LeftOnModuleRecord(left));
    told(what + " state", ModuleStateText(left), "");
  }
  for (TOpenFailureKind kind : ValuesUpTo(TSerialDevice::kLastOpenFailureKind))
    told("open failure " + std::to_string(static_cast<int>(kind)), OpenFailureHint(kind), "");
  for (TRunEnd end : ValuesUpTo(kLastRunEnd))
    told("run end " + std::to_string(static_cast<int>(end)), RunResultText(end, 1545, 80.3), RunEndRecord(end));
  told("port", PortOpenFailureText("/dev/ttyUSB0", "EACCES"), PortOpenFailureRecord("/dev/ttyUSB0", "EACCES"));

  for (TRefusedAs kind : ValuesUpTo(kLastRefusedAs))
    for (TPackageFault fault : ValuesUpTo(kLastPackageFault))
      for (bool notAFile : {false, true}) {
        TPackageRefusal r;
        r.Kind = kind;
        r.File = "/tmp/pakiet.bin";
        r.NotAFile = notAFile;
        r.SystemWords = "ENOENT";
        r.Fault = fault;
        r.Size = 99999999999;
        r.Record = 3;
        r.Offset = 412;
        r.DevType = "5";
        r.Signature = SampleCheck(TSignatureState::Refused, TSignatureFault::UnknownKey, TSignatureFault::None,
                                  TLayoutFault::None, false);
        const std::string what =
            "refusal " + std::to_string(static_cast<int>(kind)) + "/" + std::to_string(static_cast<int>(fault));
        told(what, PackageRefusal(kind), "");
        told(what + " detail", PackageRefusalDetail(r), PackageRefusalRecord(r));
        told(what + " refused", PackageRefusedText(r), PackageRefusedRecord(r));
      }
  told("SHA-256", OtherShaText("ab12", "cd34"), OtherShaRecord("ab12", "cd34"));
  for (bool started : {false, true})
    told(started ? "crashed" : "not started", RunAbnormalText(started, "EPERM"), RunAbnormalRecord(started, "EPERM"));

  for (TSignatureState state : ValuesUpTo(kLastSignatureState))
    for (TSignatureFault fault : ValuesUpTo(kLastSignatureFault))
      for (TSignatureFault keyFault : {TSignatureFault::Unreadable, TSignatureFault::NotAFile, TSignatureFault::Layout})
        for (TLayoutFault layout : ValuesUpTo(kLastLayoutFault))
          for (bool ignored : {false, true}) {
            const TSignatureCheck c = SampleCheck(state, fault, keyFault, layout, ignored);
            const std::string what =
                "signature " + std::to_string(static_cast<int>(state)) + "/" + std::to_string(static_cast<int>(fault)) +
                "/" + std::to_string(static_cast<int>(keyFault)) + "/" + std::to_string(static_cast<int>(layout));
            // The line of a package written without its check names the
            // option that made it so, as the operator typed it.
            std::string line = SignatureLine(c);
            if (const auto at = line.find("(--allow-unsigned)"); at != std::string::npos) line.erase(at, 18);
            told(what + " line", line, SignatureRecord(c));
            told(what + " refusal", SignatureRefusalDetail(c), "");
          }
}

// Words of the record's English that have leaked into Polish messages
// before, or could: none is a Polish word.
const std::set<std::string> kEnglish = {
    // clang-format off
    "no", "file", "read", "failed", "written", "by", "the", "is", "not", "cannot", "missing", "of",
    "where", "belong", "byte", "bytes", "lines", "record", "answered", "device", "package",
    "within", "after", "sends", "nothing", "came", "which", "key", "signed", "empty", "line",
    "length", "unknown", "others", "first", "third", "offset", "header", "check", "wrong", "larger",
    "than", "any", "--allow-unsigned",
    // clang-format on
};

// The words of a text, letters and hyphens; the format's own words in
// quotes ("untrusted comment: ") left out.
std::vector<std::string> WordsOf(std::string text) {
  for (const char* literal : {"untrusted comment: ", "trusted comment: "})
    for (std::size_t at; (at = text.find(literal)) != std::string::npos;) text.erase(at, std::string(literal).size());
  std::vector<std::string> words;
  std::string word;
  for (const char c : text + " ") {
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '-' || (c & 0x80) != 0) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

}  // namespace

TEST_F(Tables, ThePolishOfEveryFailureAndRefusalHoldsNoEnglish) {
  ASSERT_TRUE(InstallLanguage("pl"));
  std::size_t told = 0;
  EachFact([&](const std::string& what, const std::string& op, const std::string&) {
    told += !op.empty();
    for (const std::string& word : WordsOf(op))
      EXPECT_EQ(kEnglish.count(word), 0u) << what << ": \"" << word << "\" in " << op;
  });
  EXPECT_GT(told, 100u);  // the facts were told at all
}

// The operator's English is the catalogue's, never the Polish source left
// standing; the record's English is the same in every language.
TEST_F(Tables, TheOperatorsWordsAreTranslatedAndTheRecordsAreNot) {
  std::vector<TTold> polish, english;
  ASSERT_TRUE(InstallLanguage("pl"));
  EachFact([&](const std::string& what, const std::string& op, const std::string& record) {
    polish.push_back({what, op, record});
  });
  ASSERT_TRUE(InstallLanguage("en"));
  EachFact([&](const std::string& what, const std::string& op, const std::string& record) {
    english.push_back({what, op, record});
  });
  ASSERT_EQ(polish.size(), english.size());
  for (std::size_t i = 0; i < polish.size(); ++i) {
    const TTold &pl = polish[i], &en = english[i];
    if (!pl.pl.empty()) {
      EXPECT_NE(en.pl, pl.pl) << pl.what << ": not translated";
    }
    EXPECT_EQ(pl.pl.empty(), en.pl.empty()) << pl.what;
    EXPECT_EQ(en.record, pl.record) << pl.what << ": the record follows the language";
  }
}

// Every row's operator text is in the catalogue, translated: none is left
// to the Polish source in English.
TEST_F(Tables, EveryRowsOperatorTextHasItsTranslation) {
  ASSERT_TRUE(InstallLanguage("en"));
  std::vector<TVoices> voices;
  for (const TFailureRow& row : FailureRows()) {
    voices.push_back(row.Words);
    if (row.Hint != nullptr) voices.push_back({"Failure", row.Hint, nullptr});
  }
  for (const TRunEndRow& row : RunEndRows()) voices.push_back(row.Words);
  for (const TLeftRow& row : LeftOnModuleRows()) voices.insert(voices.end(), {row.Broken, row.State});
  for (const TOpenFailureRow& row : OpenFailureRows())
    if (row.Hint != nullptr) voices.push_back({"Failure", row.Hint, nullptr});
  for (const TPackageFaultRow& row : PackageFaultRows()) voices.push_back(row.Words);
  for (const TRefusalRow& row : RefusalRows()) voices.insert(voices.end(), {row.Headline, row.Record});
  for (const TSignatureFaultRow& row : SignatureFaultRows()) voices.insert(voices.end(), {row.Short, row.Refused});
  for (const TSignatureStateRow& row : SignatureStateRows()) voices.push_back(row.Words);
  for (const TLayoutRow& row : LayoutRows()) voices.push_back(row.Words);
  for (const TVoices& v : voices) {
    if (v.Operator == nullptr) continue;
    ASSERT_NE(v.Context, nullptr) << v.Operator;
    EXPECT_NE(Tr(v.Context, v.Operator), v.Operator) << v.Context << ": " << v.Operator;
  }
}
