#pragma once

// Helpers for the meridian-arc series of the Gauss-Krueger projections: coefficients that are
// power series in a small ellipsoid parameter, and sums of sines of even multiples of an angle.

#include <array>
#include <cstddef>

namespace vermatik {

// c[k] = sum over j of table[k][j] * x^(j+1), by Horner's rule: row k holds the coefficient of
// the k-th trigonometric term as a power series in x (no constant term).
template <std::size_t K, std::size_t J>
constexpr std::array<double, K> PowerSeriesCoefficients(const double (&table)[K][J], double x) {
  std::array<double, K> c{};
  for (std::size_t k = 0; k < K; ++k) {
    double sum = 0.0;
    for (std::size_t j = J; j-- > 0;) sum = sum * x + table[k][j];
    c[k] = sum * x;
  }
  return c;
}

// sum over k = 1..K of c[k-1] * sin(2k x), from sin 2x and cos 2x alone by Clenshaw's
// recurrence, so one sine/cosine pair replaces K sine calls. Stable for all x.
template <std::size_t K>
constexpr double SineSeries(const std::array<double, K>& c, double sin2x, double cos2x) {
  const double twiceCos = 2.0 * cos2x;
  double b1 = 0.0;  // b(k+1)
  double b2 = 0.0;  // b(k+2)
  for (std::size_t k = K; k-- > 0;) {
    const double b = c[k] + twiceCos * b1 - b2;
    b2 = b1;
    b1 = b;
  }
  return b1 * sin2x;
}

}  // namespace vermatik
