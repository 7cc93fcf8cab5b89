// The key and signature readers on any bytes, and the verification on any
// key they let through: nothing read from a file may crash the program,
// and a key is either refused or one the cryptography library can take.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "Crypto.h"
#include "Minisign.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TPublicKey key;
  const TMinisignFault keyFault = ParsePublicKey(text, key);
  TMinisignature signature;
  const TMinisignFault signatureFault = ParseSignature(text, signature);
  if (keyFault.Fault == TSignatureFault::None && signatureFault.Fault == TSignatureFault::None)
    Fail("one file read as a key and as a signature");
  // The 32 bytes at the input's start as a key, whatever the file's form:
  // a key the check lets through goes on to a verification that must end.
  std::array<std::uint8_t, 32> raw{};
  for (std::size_t i = 0; i < raw.size() && i < size; ++i) raw[i] = data[i];
  for (const auto& candidate : {raw, key.Key}) {
    const TCryptoAnswer usable = CheckEd25519Key(candidate);
    const TCryptoAnswer verified = VerifyEd25519(candidate, signature.Signature, data, size);
    if (usable != TCryptoAnswer::Valid && verified == TCryptoAnswer::Valid)
      Fail("a signature verified with a key the check refuses");
  }
  return 0;
}
