#include <gcrypt.h>

#include <algorithm>
#include <memory>

#include "Crypto.h"
#include "GcryptReady.h"

// The point behind a public key is found here, with the library's plain
// modular arithmetic, before the library's curve code ever sees the key.

namespace {

struct TMpiRelease {
  void operator()(gcry_mpi_t mpi) const { gcry_mpi_release(mpi); }
};
using TMpi = std::unique_ptr<gcry_mpi, TMpiRelease>;

TMpi New() { return TMpi(gcry_mpi_new(256)); }
TMpi Of(unsigned long value) { return TMpi(gcry_mpi_set_ui(nullptr, value)); }

// A number from its bytes, most significant first.
TMpi FromBigEndian(const std::uint8_t* bytes, std::size_t size) {
  gcry_mpi_t mpi = nullptr;
  if (gcry_mpi_scan(&mpi, GCRYMPI_FMT_USG, bytes, size, nullptr) != 0) return nullptr;
  return TMpi(mpi);
}

bool Equal(const TMpi& a, const TMpi& b) { return gcry_mpi_cmp(a.get(), b.get()) == 0; }

struct TField {
  TMpi P = New(), D = New();
  TField() {
    // p = 2^255 - 19; d = -121665 / 121666 mod p.
    gcry_mpi_set_bit(P.get(), 255);
    gcry_mpi_sub_ui(P.get(), P.get(), 19);
    const TMpi num = Of(121665), den = Of(121666), inv = New();
    gcry_mpi_invm(inv.get(), den.get(), P.get());
    gcry_mpi_mulm(D.get(), num.get(), inv.get(), P.get());
    gcry_mpi_subm(D.get(), P.get(), D.get(), P.get());
  }
  TMpi mul(const TMpi& a, const TMpi& b) const {
    TMpi r = New();
    gcry_mpi_mulm(r.get(), a.get(), b.get(), P.get());
    return r;
  }
  TMpi add(const TMpi& a, const TMpi& b) const {
    TMpi r = New();
    gcry_mpi_addm(r.get(), a.get(), b.get(), P.get());
    return r;
  }
  TMpi sub(const TMpi& a, const TMpi& b) const {
    TMpi r = New();
    gcry_mpi_subm(r.get(), a.get(), b.get(), P.get());
    return r;
  }
  // a / b; b is never 0 here (the curve's denominators cannot vanish).
  TMpi div(const TMpi& a, const TMpi& b) const {
    TMpi inv = New();
    gcry_mpi_invm(inv.get(), b.get(), P.get());
    return mul(a, inv);
  }
  TMpi pow(const TMpi& a, const TMpi& e) const {
    TMpi r = New();
    gcry_mpi_powm(r.get(), a.get(), e.get(), P.get());
    return r;
  }
  // (p + k) / 8, or (p - 1) / 4, the exponents of the square root.
  TMpi exponent(long add, unsigned shift) const {
    TMpi e = New();
    if (add >= 0)
      gcry_mpi_add_ui(e.get(), P.get(), static_cast<unsigned long>(add));
    else
      gcry_mpi_sub_ui(e.get(), P.get(), static_cast<unsigned long>(-add));
    gcry_mpi_rshift(e.get(), e.get(), shift);
    return e;
  }
};

struct TPoint {
  TMpi X, Y;
};

// P + P on -x^2 + y^2 = 1 + d x^2 y^2, whose addition has no exceptions.
TPoint Double(const TField& f, const TPoint& p) {
  const TMpi xx = f.mul(p.X, p.X), yy = f.mul(p.Y, p.Y), xy = f.mul(p.X, p.Y);
  const TMpi dxxyy = f.mul(f.D, f.mul(xx, yy)), one = Of(1);
  return {f.div(f.add(xy, xy), f.add(one, dxxyy)), f.div(f.add(yy, xx), f.sub(one, dxxyy))};
}

bool ShortCoordinate(const TMpi& value) { return gcry_mpi_get_nbits(value.get()) <= 192; }

}  // namespace

TCryptoAnswer CheckEd25519Key(const std::array<std::uint8_t, 32>& publicKey) {
  if (!GcryptReady()) return TCryptoAnswer::Unavailable;
  const TField f;
  // y, little-endian, with the sign of x in the top bit.
  std::array<std::uint8_t, 32> bigEndian;
  std::reverse_copy(publicKey.begin(), publicKey.end(), bigEndian.begin());
  const bool xOdd = (bigEndian[0] & 0x80) != 0;
  bigEndian[0] &= 0x7F;
  const TMpi y = FromBigEndian(bigEndian.data(), bigEndian.size());
  if (!y || gcry_mpi_cmp(y.get(), f.P.get()) >= 0) return TCryptoAnswer::Invalid;
  // x^2 = (y^2 - 1) / (d y^2 + 1); its square root, if it has one.
  const TMpi one = Of(1), yy = f.mul(y, y);
  const TMpi xx = f.div(f.sub(yy, one), f.add(f.mul(f.D, yy), one));
  TMpi x = f.pow(xx, f.exponent(3, 3));
  if (!Equal(f.mul(x, x), xx)) x = f.mul(x, f.pow(Of(2), f.exponent(-1, 2)));
  if (!Equal(f.mul(x, x), xx)) return TCryptoAnswer::Invalid;
  const bool zero = gcry_mpi_cmp_ui(x.get(), 0) == 0;
  if (zero && xOdd) return TCryptoAnswer::Invalid;
  if (gcry_mpi_test_bit(x.get(), 0) != xOdd) x = f.sub(Of(0), x);
  // A point of small order: eight times it is the neutral point (0, 1).
  TPoint eight{f.add(x, Of(0)), f.add(y, Of(0))};
  for (int i = 0; i < 3; ++i) eight = Double(f, eight);
  if (gcry_mpi_cmp_ui(eight.X.get(), 0) == 0 && gcry_mpi_cmp_ui(eight.Y.get(), 1) == 0) return TCryptoAnswer::Invalid;
  if (ShortCoordinate(x) || ShortCoordinate(y)) return TCryptoAnswer::Invalid;
  return TCryptoAnswer::Valid;
}
