#include "Crypto.h"

#include <gcrypt.h>

#include <memory>

#include "GcryptReady.h"

// The library wants one initialisation before any use, from one thread.
bool GcryptReady() {
  static const bool ready = [] {
    if (gcry_check_version(GCRYPT_VERSION) == nullptr) return false;
    // Public keys and digests only: no secret ever needs locked memory.
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    return true;
  }();
  return ready;
}

namespace {

struct TSexpRelease {
  void operator()(gcry_sexp_t sexp) const { gcry_sexp_release(sexp); }
};
using TSexp = std::unique_ptr<gcry_sexp, TSexpRelease>;

// Each %b in the format takes an int length and then a pointer, so the arguments must keep that
// order. A null b means the format has one %b. The result is null on failure, and the caller has
// to test it.
TSexp Build(const char* format, const void* a, int aSize, const void* b = nullptr, int bSize = 0) {
  gcry_sexp_t sexp = nullptr;
  const gcry_error_t error = b == nullptr ? gcry_sexp_build(&sexp, nullptr, format, aSize, a)
                                          : gcry_sexp_build(&sexp, nullptr, format, aSize, a, bSize, b);
  return TSexp(error == 0 ? sexp : nullptr);
}

}  // namespace

TCryptoAnswer VerifyEd25519(const std::array<std::uint8_t, 32>& publicKey,
                            const std::array<std::uint8_t, 64>& signature, const std::uint8_t* message,
                            std::size_t size) {
  if (!GcryptReady()) return TCryptoAnswer::Unavailable;
  // A key the library's curve code cannot take never reaches it.
  if (const TCryptoAnswer key = CheckEd25519Key(publicKey); key != TCryptoAnswer::Valid) return key;
  // gcry_sexp_build takes an int length: a longer message cannot be signed data here.
  if (size > 0x7FFFFFFF) return TCryptoAnswer::Invalid;
  const TSexp key = Build("(public-key (ecc (curve Ed25519) (flags eddsa) (q %b)))", publicKey.data(), 32);
  const TSexp sig = Build("(sig-val (eddsa (r %b) (s %b)))", signature.data(), 32, signature.data() + 32, 32);
  static const std::uint8_t kNothing = 0;
  const TSexp data = Build("(data (flags eddsa) (hash-algo sha512) (value %b))", size == 0 ? &kNothing : message,
                           static_cast<int>(size));
  if (!key || !sig || !data) return TCryptoAnswer::Invalid;
  return gcry_pk_verify(sig.get(), data.get(), key.get()) == 0 ? TCryptoAnswer::Valid : TCryptoAnswer::Invalid;
}

std::optional<std::array<std::uint8_t, 64>> Blake2b512(const std::uint8_t* data, std::size_t size) {
  if (!GcryptReady()) return std::nullopt;
  std::array<std::uint8_t, 64> digest{};
  static const std::uint8_t kNothing = 0;
  gcry_md_hash_buffer(GCRY_MD_BLAKE2B_512, digest.data(), size == 0 ? &kNothing : data, size);
  return digest;
}
