/*
 * Words the result of a signature check, for the operator or for the record. Told() is the whole
 * line: CheckSaid() words the state, Refusal() the reason where the check failed, and the key
 * files passed over are added at the end. Short fault words and bracketed details are shared by
 * signature files, trusted keys and key folders. The tables hold the texts and the switch in
 * Refusal() supplies their values, so the two must be changed together. The public functions at
 * the end choose the voice and how much of the line is given.
 */
#include "SignatureWords.h"

#include "PrintableText.h"
#include "Words.h"

namespace {

// A signature file that is no signature, values the file and its fault.
constexpr TVoices kNoSignature{"VornFlash", VORN_NOOP("VornFlash", "%1 nie jest podpisem minisign: %2"),
                               "%1 is no minisign signature: %2"};

// Short describes a fault of any file, Refused is the full sentence when the fault stops the
// check. Rows that share kNoSignature take the file and the short words as values; the others have
// sentences of their own, and Refusal() needs a case for each. Where Short has no operator text,
// the fault is told to the operator through Refused.
constexpr TSignatureFaultRow kFaultRows[] = {
    {TSignatureFault::None, {}, {}},
    {TSignatureFault::Missing,
     {"VornFlash", VORN_NOOP("VornFlash", "nie ma takiego pliku"), "missing"},
     {"VornFlash", VORN_NOOP("VornFlash", "brak podpisu %1 (zaufane klucze: %2)"),
      "no signature: %1 is missing (trusted keys: %2)"}},
    {TSignatureFault::Unreadable,
     {"VornFlash", VORN_NOOP("VornFlash", "nie można go odczytać"), "cannot be read"},
     kNoSignature},
    {TSignatureFault::Empty, {"VornFlash", VORN_NOOP("VornFlash", "plik jest pusty"), "an empty file"}, kNoSignature},
    {TSignatureFault::TooLarge,
     {"VornFlash", VORN_NOOP("VornFlash", "plik jest większy, niż taki plik może być"),
      "larger than such a file can be"},
     kNoSignature},
    {TSignatureFault::Layout,
     {"VornFlash", VORN_NOOP("VornFlash", "jego wiersze nie są wierszami tego formatu"), "not the lines of the format"},
     kNoSignature},
    {TSignatureFault::BadBase64,
     {"VornFlash", VORN_NOOP("VornFlash", "wiersz danych nie jest zapisem base64"),
      "a line that should be base64 is not"},
     kNoSignature},
    {TSignatureFault::WrongLength,
     {"VornFlash", VORN_NOOP("VornFlash", "dane mają złą długość"), "of the wrong length"},
     kNoSignature},
    {TSignatureFault::UnknownAlgorithm,
     {"VornFlash", VORN_NOOP("VornFlash", "nieznany algorytm"), "of an unknown algorithm"},
     kNoSignature},
    {TSignatureFault::UnknownKey,
     {nullptr, nullptr, "made by a key not trusted"},
     {"VornFlash", VORN_NOOP("VornFlash", "podpisany kluczem %1, który nie jest zaufany (zaufane klucze: %2)"),
      "made by key %1, which is not trusted (trusted keys: %2)"}},
    {TSignatureFault::BadSignature,
     {nullptr, nullptr, "does not match the package"},
     {"VornFlash",
      VORN_NOOP("VornFlash",
                "podpis kluczem %1 nie pasuje do pakietu: pakiet został zmieniony albo to podpis innego pliku"),
      "the signature by key %1 does not match the package (the package was changed, or it is the signature of "
      "another file)"}},
    {TSignatureFault::BadTrustedComment,
     {nullptr, nullptr, "the trusted comment was changed"},
     {"VornFlash", VORN_NOOP("VornFlash", "zaufany komentarz podpisu nie jest tym, który podpisał klucz %1"),
      "the trusted comment is not the one key %1 signed"}},
    {TSignatureFault::CannotVerify,
     {nullptr, nullptr, "the cryptography library could not be started"},
     {"VornFlash",
      VORN_NOOP("VornFlash",
                "nie udało się uruchomić biblioteki kryptograficznej (libgcrypt), a ustawiono zaufany klucz"),
      "the cryptography library (libgcrypt) could not be started, and a key is trusted"}},
    {TSignatureFault::BadTrustedKey,
     {nullptr, nullptr, "a trusted key's file is no public key"},
     {"VornFlash", VORN_NOOP("VornFlash", "zaufany klucz %1 nie jest kluczem publicznym minisign: %2"),
      "trusted key %1 is no minisign public key: %2"}},
    {TSignatureFault::NotAFile,
     {"VornFlash", VORN_NOOP("VornFlash", "to nie jest plik (to folder, FIFO albo urządzenie)"),
      "no file (a folder, a FIFO or a device)"},
     kNoSignature},
    {TSignatureFault::NotACurvePoint,
     {"VornFlash",
      VORN_NOOP("VornFlash", "to nie jest klucz, którym można sprawdzić podpis (jego bajty nie są punktem Ed25519)"),
      "no usable key: its bytes are no point Ed25519 can verify with"},
     kNoSignature},
    {TSignatureFault::OthersMayWrite,
     {"VornFlash", VORN_NOOP("VornFlash", "może go zmienić ktoś inny niż administrator"),
      "others than the administrator may change it"},
     kNoSignature},
    {TSignatureFault::KeyFolderUnreadable,
     {nullptr, nullptr, "a key folder cannot be read"},
     {"VornFlash", VORN_NOOP("VornFlash", "nie można odczytać folderu zaufanych kluczy %1: %2"),
      "the key folder %1 cannot be read: %2"}},
    {TSignatureFault::NoUsableKey,
     {nullptr, nullptr, "the key folders hold no key that may be trusted"},
     {"VornFlash", VORN_NOOP("VornFlash", "w folderach zaufanych kluczy nie ma klucza, któremu można zaufać: %1"),
      "no key of the key folders may be trusted: %1"}},
};

// CheckSaid() passes either the refusal or the key id and trusted comment, depending on the state.
// The operator's NoKey text uses the key id alone, while the record also keeps the comment.
constexpr TSignatureStateRow kStateRows[] = {
    {TSignatureState::BuiltIn, {nullptr, nullptr, "built-in package: part of the program, no signature needed"}},
    // Values of these two: the key id, the trusted comment; of the two
    // refused, the refusal. A signature that is there; kNoneToCheck where
    // none is.
    {TSignatureState::NoKey,
     {"VornFlash", VORN_NOOP("VornFlash", "podpis nie sprawdzony: brak zaufanego klucza (klucz %1)"),
      "signature not checked: no trusted key (key %1, trusted comment \"%2\")"}},
    {TSignatureState::Verified,
     {"VornFlash", VORN_NOOP("VornFlash", "podpis sprawdzony: klucz %1, zaufany komentarz „%2”"),
      "signature verified: key %1, trusted comment \"%2\""}},
    // The operator reads the refusal itself.
    {TSignatureState::Refused, {nullptr, nullptr, "signature refused: %1"}},
    {TSignatureState::Overridden,
     {"VornFlash", VORN_NOOP("VornFlash", "PODPIS NIE SPRAWDZONY, zapis mimo to (--allow-unsigned): %1"),
      "NOT VERIFIED, written by --allow-unsigned: signature refused: %1"}},
};

// Used in place of the NoKey row when there is no signature either, as that row would speak of a
// key id that does not exist. It has no text for the operator.
constexpr TVoices kNoneToCheck{nullptr, nullptr, "no signature checked: no trusted key"};
// The key folders' files passed over, told wherever the check is.
constexpr TVoices kPassedOver{"VornFlash", VORN_NOOP("VornFlash", "pominięte w folderach kluczy: %1"),
                              "not trusted: %1"};

// Each row is given the found and expected counts; the rows without places, such as NulByte, do
// not show them.
constexpr TLayoutRow kLayoutRows[] = {
    {TLayoutFault::None, {}},
    {TLayoutFault::NulByte, {"VornFlash", VORN_NOOP("VornFlash", "bajt NUL"), "a NUL byte"}},
    {TLayoutFault::LineCount,
     {"VornFlash", VORN_NOOP("VornFlash", "wierszy: %1, a powinno być %2"), "%1 lines where %2 belong"}},
    {TLayoutFault::NoUntrustedComment,
     {"VornFlash", VORN_NOOP("VornFlash", "pierwszy wiersz nie zaczyna się od „untrusted comment: ”"),
      "the first line is no \"untrusted comment: \""}},
    {TLayoutFault::NoTrustedComment,
     {"VornFlash", VORN_NOOP("VornFlash", "trzeci wiersz nie zaczyna się od „trusted comment: ”"),
      "the third line is no \"trusted comment: \""}},
    {TLayoutFault::ByteCount,
     {"VornFlash", VORN_NOOP("VornFlash", "bajtów: %1, a powinno być %2"), "%1 bytes where %2 belong"}},
};

// Reads the Short column, never Refused, so the result fits inside a longer sentence.
std::string Short(TSignatureFault fault, TVoice voice) {
  return Say(RowOf<TSignatureFaultRow>(kFaultRows, &TSignatureFaultRow::Fault, fault).Short, voice);
}

// The detail in brackets after a fault's few words; nothing where it has none.
std::string DetailSaid(const TFaultDetail& d, TVoice voice) {
  // A layout fault goes before the free text. Layout LineCount with Found 3 and Expected 4 gives "
  // (3 lines where 4 belong)", with the leading space included so that it can be appended
  // directly.
  if (d.Layout != TLayoutFault::None)
    return " (" +
           Say(RowOf<TLayoutRow>(kLayoutRows, &TLayoutRow::Layout, d.Layout).Words, voice,
               {std::to_string(d.Found), std::to_string(d.Expected)}) +
           ")";
  // Detail text goes through Printable() before it joins the line. An empty one gives no brackets
  // at all.
  return d.Detail.empty() ? std::string() : " (" + Printable(d.Detail) + ")";
}

// Joins the two parts: for fault Layout with the counts above, the record reads "not the lines of
// the format (3 lines where 4 belong)".
std::string WithDetail(TSignatureFault fault, const TFaultDetail& d, TVoice voice) {
  return Short(fault, voice) + DetailSaid(d, voice);
}

// The separator goes before each id but the first, so one key has no comma and an empty list gives
// an empty text.
std::string TrustedKeyIds(const TSignatureCheck& c) {
  std::string list;
  for (const std::string& id : c.TrustedKeyIds) list += (list.empty() ? "" : ", ") + id;
  return list;
}

// The files of the key folders that are not trusted, each with its reason.
std::string IgnoredFiles(const TSignatureCheck& c, TVoice voice) {
  std::string list;
  // Each entry is passed on as its own detail, so its reason comes from that file and not from the
  // check. Two entries read like "a.pub: cannot be read; b.pub: an empty file"; semicolons part
  // them because a reason may itself hold commas.
  for (const TIgnoredKeyFile& file : c.Ignored)
    list += (list.empty() ? "" : "; ") + Printable(file.File) + ": " + WithDetail(file.Fault, file, voice);
  return list;
}

// The sentence for a check that did not pass. The cases differ in which facts fill %1 and %2, and
// the order in each list must follow the numbering in the fault table.
std::string Refusal(const TSignatureCheck& c, TVoice voice) {
  const TVoices& words = RowOf<TSignatureFaultRow>(kFaultRows, &TSignatureFaultRow::Fault, c.Fault).Refused;
  switch (c.Fault) {
    // No fault gives an empty text, which Told() and other callers can join without a stray
    // sentence.
    case TSignatureFault::None: return {};
    case TSignatureFault::Missing: return Say(words, voice, {c.File, TrustedKeyIds(c)});
    // Here %1 is the key that made the signature, not the file as for a missing one; the trusted
    // ids follow so the two can be compared.
    case TSignatureFault::UnknownKey: return Say(words, voice, {c.KeyId, TrustedKeyIds(c)});
    case TSignatureFault::BadSignature:
    case TSignatureFault::BadTrustedComment: return Say(words, voice, {c.KeyId});
    case TSignatureFault::CannotVerify: return Say(words, voice);
    // Two faults are in play: c.Fault says that a trusted key is bad, c.KeyFault says what is
    // wrong with its file. The short words must come from KeyFault.
    case TSignatureFault::BadTrustedKey: return Say(words, voice, {c.KeyFile, WithDetail(c.KeyFault, c, voice)});
    case TSignatureFault::KeyFolderUnreadable: {
      // The operator's sentence says the folder cannot be read: the
      // system's words follow it alone.
      std::string why = WithDetail(c.KeyFault, c, voice);
      // NotAFile is the exception: its short words tell what the path is, so they are used in
      // place of the system's. The record keeps the short words together with the bracketed
      // detail.
      if (voice == TVoice::Operator)
        why = c.KeyFault == TSignatureFault::NotAFile ? Short(c.KeyFault, voice) : c.Detail;
      return Say(words, voice, {c.KeyFile, why});
    }
    // The passed-over files are themselves the reason here, so their list becomes the value of the
    // sentence.
    case TSignatureFault::NoUsableKey: return Say(words, voice, {IgnoredFiles(c, voice)});
    default: break;
  }
  // Serves the faults whose Refused is kNoSignature. A new fault with other values must get a case
  // above, or it would be given the file and its short words.
  return Say(words, voice, {c.File, WithDetail(c.Fault, c, voice)});
}

// The order of the tests matters: the two special answers are taken before the state table is
// read.
std::string CheckSaid(const TSignatureCheck& c, TVoice voice) {
  // A refused check is told to the operator without a frame; the Refused row has a text for the
  // record alone.
  if (c.State == TSignatureState::Refused && voice == TVoice::Operator) return Refusal(c, voice);
  if (c.State == TSignatureState::NoKey && !c.Present) return Say(kNoneToCheck, voice);
  const TVoices& words = RowOf<TSignatureStateRow>(kStateRows, &TSignatureStateRow::State, c.State).Words;
  // Refused comes this far in the record's voice only, Overridden in both. The frame then keeps in
  // view that the package was written in spite of the refusal.
  if (c.State == TSignatureState::Refused || c.State == TSignatureState::Overridden)
    return Say(words, voice, {Refusal(c, voice)});
  // For Verified and NoKey the values are used; the BuiltIn text has no places for them.
  return Say(words, voice, {c.KeyId, c.TrustedComment});
}

std::string Told(const TSignatureCheck& c, TVoice voice) {
  // May be empty, as for a built-in package told to the operator, so the separator below depends
  // on it. NoUsableKey is left out of the addition because its refusal already lists the same
  // files, which would be told twice.
  std::string line = CheckSaid(c, voice);
  // A key folder's file that is not trusted is told wherever the check is,
  // so that a key meant to be trusted is never lost unseen.
  if (!c.Ignored.empty() && c.Fault != TSignatureFault::NoUsableKey)
    line += (line.empty() ? "" : "; ") + Say(kPassedOver, voice, {IgnoredFiles(c, voice)});
  return line;
}

}  // namespace

// The spans view constant tables with static storage, so they stay valid for the whole run and
// copy nothing.
std::span<const TSignatureFaultRow> SignatureFaultRows() { return kFaultRows; }
std::span<const TSignatureStateRow> SignatureStateRows() { return kStateRows; }
std::span<const TLayoutRow> LayoutRows() { return kLayoutRows; }

// Gives the refusal alone. The next two go through Told(), which adds the state and the key files
// passed over.
std::string SignatureRefusalDetail(const TSignatureCheck& c) { return Refusal(c, TVoice::Operator); }
std::string SignatureLine(const TSignatureCheck& c) { return Told(c, TVoice::Operator); }
std::string SignatureRecord(const TSignatureCheck& c) { return Told(c, TVoice::Record); }
std::string SignatureFaultRecord(TSignatureFault fault) { return Short(fault, TVoice::Record); }

std::string SignatureDetailRecord(const TFaultDetail& d) {
  // The same choice as in DetailSaid(), layout before free text, but without brackets: the caller
  // gets the bare detail.
  if (d.Layout == TLayoutFault::None) return d.Detail;
  return Say(RowOf<TLayoutRow>(kLayoutRows, &TLayoutRow::Layout, d.Layout).Words, TVoice::Record,
             {std::to_string(d.Found), std::to_string(d.Expected)});
}
