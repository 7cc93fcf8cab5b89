/*
 * Words a refused package for the operator and for the record out of one TPackageRefusal. Two
 * tables hold the texts: one by what is wrong with the bytes, one by the kind of refusal. Said()
 * picks the source for a refusal's kind, going to FaultSaid() for damaged or foreign packages and
 * to the signature's words for a failed check. The public functions fix the voice and, where
 * asked, set the reason inside a "refused" sentence.
 */
#include "PackageWords.h"

#include "SignatureWords.h"
#include "UFlasher.h"
#include "Words.h"

namespace {

// The numbers %1 and %2 stand for values that FaultSaid() supplies in a fixed order. A row whose
// values differ from record and offset needs its own case there, and both languages must use the
// same numbering.
constexpr TPackageFaultRow kFaultRows[] = {
    {TPackageFault::None, {}},
    {TPackageFault::TooLarge,
     {"VornFlash", VORN_NOOP("VornFlash", "plik ma %1 B, więcej, niż może mieć pakiet (najwyżej %2 B)"),
      "the file is %1 bytes, larger than any package can be (at most %2 bytes)"}},
    {TPackageFault::HeaderTruncated,
     {"VornFlash", VORN_NOOP("VornFlash", "pakiet kończy się wewnątrz 60-bajtowego nagłówka"),
      "the package ends inside its 60-byte header"}},
    {TPackageFault::HeaderCheck,
     {"VornFlash", VORN_NOOP("VornFlash", "bajt kontrolny nagłówka jest błędny"), "the header check byte is wrong"}},
    {TPackageFault::DeviceType,
     {"VornFlash", VORN_NOOP("VornFlash", "pakiet jest dla urządzenia typu „%1”, a ten program zapisuje typ %2"),
      "the package is for device type \"%1\"; this program writes device type %2"}},
    {TPackageFault::RecordTruncated,
     {"VornFlash", VORN_NOOP("VornFlash", "pakiet kończy się wewnątrz rekordu %1 (od bajtu %2)"),
      "the package ends inside record %1 at offset %2"}},
    {TPackageFault::RecordCheck,
     {"VornFlash", VORN_NOOP("VornFlash", "bajt kontrolny rekordu %1 (od bajtu %2) jest błędny"),
      "the check byte of record %1 at offset %2 is wrong"}},
    {TPackageFault::EndMarkEarly,
     {"VornFlash", VORN_NOOP("VornFlash", "rekord %1 (od bajtu %2) jest oznaczony jako ostatni, a po nim są następne"),
      "record %1 at offset %2 is marked as the last record but more records follow it"}},
    {TPackageFault::NoRecords,
     {"VornFlash", VORN_NOOP("VornFlash", "pakiet nie zawiera rekordów"), "the package holds no records"}},
    {TPackageFault::EndMarkMissing,
     {"VornFlash",
      VORN_NOOP(
          "VornFlash",
          "pakiet kończy się na rekordzie %1 (od bajtu %2), który nie jest oznaczony jako ostatni: pakiet jest ucięty"),
      "the package ends after record %1 at offset %2, which is not marked as the last record (the package is cut "
      "short)"}},
};

// Headline has no record text because PackageRefusal() asks for it in the operator's voice alone.
// OtherDevice has an empty headline, and its reason comes from the fault table. The Record column
// is filled just for NoBuiltin, the one real refusal that has no fault, signature or system error
// to tell.
constexpr TRefusalRow kRefusalRows[] = {
    {TRefusedAs::None, {}, {}},
    {TRefusedAs::Unreadable, {"VornFlash", VORN_NOOP("VornFlash", "Nie można odczytać pliku pakietu"), nullptr}, {}},
    {TRefusedAs::Damaged,
     {"VornFlash", VORN_NOOP("VornFlash", "Wskazany plik nie jest prawidłowym plikiem"), nullptr},
     {}},
    {TRefusedAs::OtherDevice, {}, {}},
    {TRefusedAs::NoBuiltin,
     {"VornFlash", VORN_NOOP("VornFlash", "Brak wbudowanego pakietu RC_DANE"), nullptr},
     {nullptr, nullptr, "the built-in package RC_DANE is missing"}},
    {TRefusedAs::Signature,
     {"VornFlash", VORN_NOOP("VornFlash", "Pakiet nie jest podpisany zaufanym kluczem producenta"), nullptr},
     {}},
};

// A name that leads to no file, and a file the system cannot read: values
// the file and the system's words.
constexpr TVoices kNotAFile{"VornFlash", VORN_NOOP("VornFlash", "„%1” nie jest plikiem"), "\"%1\" is no file"};
// Has no operator text: Said() gives the operator the system's words through SystemSays() instead,
// without the file's name.
constexpr TVoices kCannotRead{nullptr, nullptr, "cannot read \"%1\": %2"};

const TRefusalRow& RefusalRowOf(TRefusedAs kind) { return RowOf<TRefusalRow>(kRefusalRows, &TRefusalRow::Kind, kind); }

// Chooses the values by fault, since the same two places mean different things. With Fault
// RecordTruncated, Record 3 and Offset 412 the default branch gives "the package ends inside
// record 3 at offset 412".
std::string FaultSaid(const TPackageRefusal& r, TVoice voice) {
  const TVoices* words = &RowOf<TPackageFaultRow>(kFaultRows, &TPackageFaultRow::Fault, r.Fault).Words;
  switch (r.Fault) {
    case TPackageFault::TooLarge: return Say(*words, voice, {std::to_string(r.Size), std::to_string(kMaxPackageBytes)});
    case TPackageFault::DeviceType: return Say(*words, voice, {r.DevType, std::to_string(module::kDeviceType)});
    // The header faults and NoRecords come here too; their texts have no places, so the record and
    // offset do not show.
    default: return Say(*words, voice, {std::to_string(r.Record), std::to_string(r.Offset)});
  }
}

// Gives the reason alone, without the headline. Both voices take the same path through the kinds,
// so the screen and the log tell of the same fault.
std::string Said(const TPackageRefusal& r, TVoice voice) {
  switch (r.Kind) {
    case TRefusedAs::Unreadable:
      // Tested before the system's words are used: a name that leads to no file has a sentence of
      // its own in both voices.
      if (r.NotAFile) return Say(kNotAFile, voice, {r.File});
      return voice == TVoice::Operator ? SystemSays(r.SystemWords) : Say(kCannotRead, voice, {r.File, r.SystemWords});
    case TRefusedAs::Signature:
      // The operator gets the bare refusal, the record the whole account of the check, with the
      // key files passed over.
      return voice == TVoice::Operator ? SignatureRefusalDetail(r.Signature) : SignatureRecord(r.Signature);
    case TRefusedAs::Damaged:
    // A package for another device is told by its fault as well, so r.Fault must be set for both
    // kinds.
    case TRefusedAs::OtherDevice: return FaultSaid(r, voice);
    case TRefusedAs::NoBuiltin:
    case TRefusedAs::None: break;
  }
  // Reached for NoBuiltin and None. Neither row has an operator text, so there is something to say
  // in the record's voice only.
  return Say(RefusalRowOf(r.Kind).Record, voice);
}

}  // namespace

std::span<const TPackageFaultRow> PackageFaultRows() { return kFaultRows; }
std::span<const TRefusalRow> RefusalRows() { return kRefusalRows; }

std::string PackageRefusal(TRefusedAs why) { return Say(RefusalRowOf(why).Headline, TVoice::Operator); }
std::string PackageRefusalDetail(const TPackageRefusal& r) { return Said(r, TVoice::Operator); }
std::string PackageRefusalRecord(const TPackageRefusal& r) { return Said(r, TVoice::Record); }

namespace {

// The frame for a whole refusal; %1 is the reason from Said(), which must be in the same voice as
// the frame.
constexpr TVoices kRefused{"Cli", VORN_NOOP("Cli", "pakiet odrzucony: %1"), "the package is refused: %1"};
// Values: the package's SHA-256, the one expected.
constexpr TVoices kOtherSha{"Cli", VORN_NOOP("Cli", "SHA-256 pakietu to %1, a nie oczekiwane %2"),
                            "the package's SHA-256 is %1, not the expected %2"};

}  // namespace

// Passes the voice twice, for the frame and for the reason; changing one alone would mix the two
// languages in a sentence.
std::string PackageRefusedText(const TPackageRefusal& r) {
  return Say(kRefused, TVoice::Operator, {Said(r, TVoice::Operator)});
}

std::string PackageRefusedRecord(const TPackageRefusal& r) {
  return Say(kRefused, TVoice::Record, {Said(r, TVoice::Record)});
}

// The order of the values matters: the hash found is %1 and the expected one %2, here and in the
// record.
std::string OtherShaText(const std::string& found, const std::string& expected) {
  return Say(kOtherSha, TVoice::Operator, {found, expected});
}

std::string OtherShaRecord(const std::string& found, const std::string& expected) {
  return Say(kOtherSha, TVoice::Record, {found, expected});
}
