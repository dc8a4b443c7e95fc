#include "text/eighteen_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "tests/support/text_oracles.h"

namespace vermatik {
namespace {

std::string Digits(void (*method)(double, char*, int&), double ax) {
  char digits[kSignificantDigits];
  int exponent = 0;
  method(ax, digits, exponent);
  return std::string(digits, kSignificantDigits) + "e" + std::to_string(exponent);
}

void ExpectAgreement(double ax) {
  ASSERT_EQ(Digits(EighteenDigits, ax), Digits(oracle::EighteenDigitsByPrintf, ax))
      << "ax=" << std::hexfloat << ax;
}

// Both ways, the integer one and std::to_chars for the rest, must agree with the C library's
// exact conversion for every double: random bit patterns cover all magnitudes, values near
// decimal powers and halves cover the integer way's exponent guesses.
TEST(EighteenDigits, AgreesWithPrintfEverywhere) {
  std::mt19937_64 random(20261222);
  for (int i = 0; i < 300000; ++i) {
    const double bits = std::bit_cast<double>(random() & 0x7FEFFFFFFFFFFFFFULL);
    if (bits != 0.0) ExpectAgreement(bits);
    std::uniform_real_distribution<double> km(0.0, 10000.0);
    ExpectAgreement(km(random) + 1e-300);
  }
  for (int power = -30; power <= 30; ++power) {
    const double p = std::pow(10.0, power);
    for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p * 0.5, p * 9.5}) {
      ExpectAgreement(x);
    }
  }
  // A tie at the 18th digit: 123 + 2^-16 = 123.0000152587890625 exactly.
  ExpectAgreement(123.0 + std::ldexp(1.0, -16));
  ExpectAgreement(std::ldexp(1.0, 53) - 1.0);
  ExpectAgreement(std::ldexp(1.0, 53));
}

}  // namespace
}  // namespace vermatik
