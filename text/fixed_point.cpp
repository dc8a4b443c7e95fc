#include "text/fixed_point.h"

#include <cmath>
#include <cstring>

#include "text/powers_of_ten.h"

namespace vermatik {
namespace {

static_assert(kMaxFastDecimals <= kMaxExactPower);

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

// The product is off by at most half an ulp (10^decimals is exact), and 18 significant digits
// move the value by at most 5e-18 of itself: unless the product lies within 4e-16 of itself
// from a half, every one of these roundings lands on the same integer.
bool ScaledExactly(double v, int decimals, std::uint64_t& scaled) {
  constexpr double kLimit = 4.0e15;  // well below 2^53, where a double holds every integer
  if (decimals < 0 || decimals > kMaxFastDecimals) return false;
  const double r = std::fabs(v) * kExactPowersOfTen[decimals];
  if (!(r < kLimit)) return false;
  // Truncation is the floor here (r >= 0), and no library call as floor is on plain x86-64.
  const auto whole = static_cast<std::uint64_t>(r);
  const double fraction = r - static_cast<double>(whole);
  const double slack = r * 4.0e-16 + 1e-300;
  if (std::fabs(fraction - 0.5) <= slack) return false;
  scaled = fraction > 0.5 ? whole + 1 : whole;
  return true;
}

char* WriteFixed(char* end, std::uint64_t scaled, int decimals, char point) {
  char* p = end;
  std::uint64_t u = scaled;
  int d = 0;
  for (; d + 2 <= decimals; d += 2) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (u % 100), 2);
    u /= 100;
  }
  if (d < decimals) {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  }
  if (decimals > 0) *--p = point;
  const char* const whole = p;
  while (u >= 10) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (u % 100), 2);
    u /= 100;
  }
  // The last digit of an odd count, or the "0" of a zero whole part.
  if (u > 0 || p == whole) *--p = static_cast<char>('0' + u);
  return p;
}

}  // namespace vermatik
