#include "PrintableText.h"
#include "Words.h"

// lupdate reads Tr() as QCoreApplication::translate (-tr-function-alias).

namespace {

std::string TrustedKeyIds(const TSignatureCheck& c) {
  std::string list;
  for (const std::string& id : c.TrustedKeyIds) list += (list.empty() ? "" : ", ") + id;
  return list;
}

std::string FileFault(TSignatureFault fault) {
  switch (fault) {
    case TSignatureFault::Missing: return Tr("VornFlash", "nie ma takiego pliku");
    case TSignatureFault::Unreadable: return Tr("VornFlash", "nie można go odczytać");
    case TSignatureFault::Empty: return Tr("VornFlash", "plik jest pusty");
    case TSignatureFault::TooLarge: return Tr("VornFlash", "plik jest większy, niż taki plik może być");
    case TSignatureFault::Layout: return Tr("VornFlash", "jego wiersze nie są wierszami tego formatu");
    case TSignatureFault::BadBase64: return Tr("VornFlash", "wiersz danych nie jest zapisem base64");
    case TSignatureFault::WrongLength: return Tr("VornFlash", "dane mają złą długość");
    case TSignatureFault::UnknownAlgorithm: return Tr("VornFlash", "nieznany algorytm");
    case TSignatureFault::NotAFile: return Tr("VornFlash", "to nie jest plik (to folder, FIFO albo urządzenie)");
    case TSignatureFault::NotACurvePoint:
      return Tr("VornFlash", "to nie jest klucz, którym można sprawdzić podpis (jego bajty nie są punktem Ed25519)");
    case TSignatureFault::OthersMayWrite: return Tr("VornFlash", "może go zmienić ktoś inny niż administrator");
    default: break;
  }
  return {};
}

std::string WithDetail(TSignatureFault fault, const std::string& detail) {
  return FileFault(fault) + (detail.empty() ? std::string() : " (" + detail + ")");
}

// The files of the key folders that are not trusted, each with its reason.
std::string IgnoredFiles(const TSignatureCheck& c) {
  std::string list;
  for (const TIgnoredKeyFile& file : c.Ignored)
    list += (list.empty() ? "" : "; ") + Printable(file.File) + ": " + Printable(WithDetail(file.Fault, file.Detail));
  return list;
}

}  // namespace

std::string SignatureRefusalDetail(const TSignatureCheck& c) {
  const std::string detail = c.Detail.empty() ? std::string() : " (" + c.Detail + ")";
  switch (c.Fault) {
    case TSignatureFault::Missing:
      return Fill(Tr("VornFlash", "brak podpisu %1 (zaufane klucze: %2)"), c.File, TrustedKeyIds(c));
    case TSignatureFault::UnknownKey:
      return Fill(Tr("VornFlash", "podpisany kluczem %1, który nie jest zaufany (zaufane klucze: %2)"), c.KeyId,
                  TrustedKeyIds(c));
    case TSignatureFault::BadSignature:
      return Fill(Tr("VornFlash",
                     "podpis kluczem %1 nie pasuje do pakietu: pakiet został zmieniony albo to podpis innego pliku"),
                  c.KeyId);
    case TSignatureFault::BadTrustedComment:
      return Fill(Tr("VornFlash", "zaufany komentarz podpisu nie jest tym, który podpisał klucz %1"), c.KeyId);
    case TSignatureFault::CannotVerify:
      return Tr("VornFlash",
                "nie udało się uruchomić biblioteki kryptograficznej (libgcrypt), a ustawiono zaufany klucz");
    case TSignatureFault::BadTrustedKey:
      return Fill(Tr("VornFlash", "zaufany klucz %1 nie jest kluczem publicznym minisign: %2"), c.KeyFile,
                  FileFault(c.KeyFault) + detail);
    case TSignatureFault::KeyFolderUnreadable:
      return Fill(Tr("VornFlash", "nie można odczytać folderu zaufanych kluczy %1: %2"), c.KeyFile,
                  c.KeyFault == TSignatureFault::NotAFile ? FileFault(c.KeyFault) : c.Detail);
    case TSignatureFault::NoUsableKey:
      return Fill(Tr("VornFlash", "w folderach zaufanych kluczy nie ma klucza, któremu można zaufać: %1"),
                  IgnoredFiles(c));
    case TSignatureFault::None: return {};
    default: break;
  }
  return Fill(Tr("VornFlash", "%1 nie jest podpisem minisign: %2"), c.File, FileFault(c.Fault) + detail);
}

namespace {

std::string CheckLine(const TSignatureCheck& c) {
  switch (c.State) {
    case TSignatureState::Verified:
      return Fill(Tr("VornFlash", "podpis sprawdzony: klucz %1, zaufany komentarz „%2”"), c.KeyId, c.TrustedComment);
    case TSignatureState::NoKey:
      return c.Present ? Fill(Tr("VornFlash", "podpis nie sprawdzony: brak zaufanego klucza (klucz %1)"), c.KeyId)
                       : std::string();
    case TSignatureState::Overridden:
      return Fill(Tr("VornFlash", "PODPIS NIE SPRAWDZONY, zapis mimo to (--allow-unsigned): %1"),
                  SignatureRefusalDetail(c));
    case TSignatureState::Refused: return SignatureRefusalDetail(c);
    case TSignatureState::BuiltIn: break;
  }
  return {};
}

}  // namespace

std::string SignatureLine(const TSignatureCheck& c) {
  std::string line = CheckLine(c);
  // A key folder's file that is not trusted is told wherever the check is,
  // so that a key meant to be trusted is never lost unseen.
  if (!c.Ignored.empty() && c.Fault != TSignatureFault::NoUsableKey)
    line += (line.empty() ? "" : "; ") + Fill(Tr("VornFlash", "pominięte w folderach kluczy: %1"), IgnoredFiles(c));
  return line;
}
