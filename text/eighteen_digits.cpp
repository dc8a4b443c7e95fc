#include "text/eighteen_digits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace vermatik {
namespace {

__extension__ using u128 = unsigned __int128;

constexpr int kMaxScale = 22;  // 10^22 * 2^53 still fits 128 bits

constexpr std::array<u128, kMaxScale + 1> kPowersOfTen = [] {
  std::array<u128, kMaxScale + 1> powers{};
  u128 p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

// Writes the 18 digits of n (10^17 <= n < 10^18) to out.
void WriteDigits(std::uint64_t n, char* out) {
  for (int i = kSignificantDigits - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
}

// The digits by integer arithmetic, for the magnitudes the program prints (about 1e-5 up to
// 9e15): ax = m / 2^shift exactly, so round(ax * 10^scale) ties to even is one 128-bit
// product and a shift, about three times faster than std::to_chars. False where it does not
// apply.
bool EighteenDigitsExact(double ax, char* digits, int& exponent) {
  constexpr std::uint64_t kLow = 100000000000000000ULL;  // 10^17
  constexpr std::uint64_t kHigh = kLow * 10;             // 10^18

  // ax = mantissa / 2^shift with a 53-bit mantissa; subnormals take the general way.
  const auto bits = std::bit_cast<std::uint64_t>(ax);
  const int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 1075 - biased;
  if (shift <= 0 || shift >= 128) return false;
  // 2^(52-shift) <= ax, so floor((52-shift) * log10 2) is the decimal exponent or one less;
  // 78913 / 2^18 is log10 2 close enough for every exponent a double has.
  int decimal = ((52 - shift) * 78913) >> 18;

  // A pass corrects a decimal exponent that was one off; two passes always settle it.
  for (int pass = 0; pass < 3; ++pass) {
    const int scale = kSignificantDigits - 1 - decimal;  // n = round(ax * 10^scale)
    if (scale < 0 || scale > kMaxScale) return false;
    const u128 product = mantissa * kPowersOfTen[static_cast<std::size_t>(scale)];
    const u128 quotient = product >> shift;
    const u128 remainder = product - (quotient << shift);
    const u128 half = u128{1} << (shift - 1);
    u128 n = quotient;
    if (remainder > half || (remainder == half && (quotient & 1) != 0)) ++n;
    if (n >= kHigh) {
      ++decimal;
    } else if (n < kLow) {
      --decimal;
    } else {
      WriteDigits(static_cast<std::uint64_t>(n), digits);
      exponent = decimal;
      return true;
    }
  }
  return false;
}

// The general way, for every value the integer one does not take.
void EighteenDigitsByToChars(double ax, char* digits, int& exponent) {
  // "d.ddddddddddddddddde+ddd": 1 + 1 + 17 + 5 characters at most.
  std::array<char, 32> sci;
  const auto end = std::to_chars(sci.data(), sci.data() + sci.size(), ax,
                                 std::chars_format::scientific, kSignificantDigits - 1)
                       .ptr;
  digits[0] = sci[0];
  std::copy(sci.data() + 2, sci.data() + 1 + kSignificantDigits, digits + 1);
  const char* e = sci.data() + 2 + kSignificantDigits;  // the exponent's sign
  exponent = 0;
  for (const char* p = e + 1; p < end; ++p) exponent = exponent * 10 + (*p - '0');
  if (*e == '-') exponent = -exponent;
}

}  // namespace

void EighteenDigits(double ax, char* digits, int& exponent) {
  if (!EighteenDigitsExact(ax, digits, exponent)) EighteenDigitsByToChars(ax, digits, exponent);
}

}  // namespace vermatik
