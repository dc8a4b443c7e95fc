// Transverse Mercator by Krueger's series in the third flattening n, to n^6.
//
// Follows Karney, "Transverse Mercator with an accuracy of a few nanometers" (J. Geodesy 85,
// 2011): conformal latitude, the spherical transverse Mercator of it, then the series
// alpha_j (forward) and beta_j (inverse) in sines of 2j times the complex coordinate, summed
// by Clenshaw's recurrence in real arithmetic. The forward takes the same steps with fewer
// library calls (series where the arguments are small, algebra for the double angles and the
// hypotenuse; the same values to a few nanometres); the inverse conformal latitude takes
// Karney's Newton iteration with its pass limit.

#include "geodesy/transverse_mercator.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "geodesy/angles.h"

namespace vermatik {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Metres beyond the quarter meridian that the inverse takes as on it: the half diagonal of a
// metre's rounding, and more.
constexpr double kPoleSlack = 1.0;

constexpr int kOrder = 6;

// Row j: the coefficient of sin(2(j+1) zeta) as a polynomial in n (powers n^1..n^6).
constexpr double kAlpha[kOrder][kOrder] = {
    {1.0 / 2, -2.0 / 3, 5.0 / 16, 41.0 / 180, -127.0 / 288, 7891.0 / 37800},
    {0, 13.0 / 48, -3.0 / 5, 557.0 / 1440, 281.0 / 630, -1983433.0 / 1935360},
    {0, 0, 61.0 / 240, -103.0 / 140, 15061.0 / 26880, 167603.0 / 181440},
    {0, 0, 0, 49561.0 / 161280, -179.0 / 168, 6601661.0 / 7257600},
    {0, 0, 0, 0, 34729.0 / 80640, -3418889.0 / 1995840},
    {0, 0, 0, 0, 0, 212378941.0 / 319334400},
};
constexpr double kBeta[kOrder][kOrder] = {
    {1.0 / 2, -2.0 / 3, 37.0 / 96, -1.0 / 360, -81.0 / 512, 96199.0 / 604800},
    {0, 1.0 / 48, 1.0 / 15, -437.0 / 1440, 46.0 / 105, -1118711.0 / 3870720},
    {0, 0, 17.0 / 480, -37.0 / 840, -209.0 / 4480, 5569.0 / 90720},
    {0, 0, 0, 4397.0 / 161280, -11.0 / 504, -830251.0 / 7257600},
    {0, 0, 0, 0, 4583.0 / 161280, -108847.0 / 3991680},
    {0, 0, 0, 0, 0, 20648693.0 / 638668800},
};

// sqrt(x^2 + y^2) without hypot's care for overflow, which costs more than the rest of a step:
// the tangents here stay far below 1e150 (a latitude a hair from the pole gives 1e16).
double Norm(double x, double y) { return std::sqrt(x * x + y * y); }

void InN(const double (&table)[kOrder][kOrder], double n, double (&c)[kOrder]) {
  for (int j = 0; j < kOrder; ++j) {
    double sum = 0.0;
    for (int k = kOrder; k-- > 0;) sum = sum * n + table[j][k];
    c[j] = sum * n;
  }
}

// The sines and cosines of twice the complex coordinate zeta = xi + i eta.
struct DoubleAngle {
  double s;   // sin 2 xi
  double c;   // cos 2 xi
  double sh;  // sinh 2 eta
  double ch;  // cosh 2 eta
};

DoubleAngle DoubleAngleOf(double xi, double eta) {
  const double sh = std::sinh(2.0 * eta);
  return {std::sin(2.0 * xi), std::cos(2.0 * xi), sh, Norm(1.0, sh)};  // cosh from sinh
}

// zeta + sign * sum of c[j] sin(2(j+1) zeta), zeta = xi + i eta, by Clenshaw's recurrence.
void AddSineSum(const double (&c)[kOrder], double sign, const DoubleAngle& d, double& xi,
                double& eta) {
  const double ar = 2.0 * d.c * d.ch;  // 2 cos(2 zeta)
  const double ai = -2.0 * d.s * d.sh;
  double b1r = 0.0, b1i = 0.0, b2r = 0.0, b2i = 0.0;
  for (int j = kOrder; j-- > 0;) {
    const double br = ar * b1r - ai * b1i - b2r + c[j];
    const double bi = ar * b1i + ai * b1r - b2i;
    b2r = b1r;
    b2i = b1i;
    b1r = br;
    b1i = bi;
  }
  const double sr = d.s * d.ch;  // sin(2 zeta)
  const double si = d.c * d.sh;
  xi += sign * (sr * b1r - si * b1i);
  eta += sign * (sr * b1i + si * b1r);
}

// Series in place of library calls where their arguments stay small: the forward runs once
// for every line the converter writes. Each is summed until its next term is below 1e-19 of
// the sum, so that they give the calls' values to the last bit or two.
//   kSeriesEccentricity: e of every earth ellipsoid (Bessel 0.0817, GRS80 0.0818) and more
//   kSeriesReach: the longitude difference, beyond any domain a caller gives (7 degrees)
constexpr double kSeriesEccentricity = 0.1;
constexpr double kSeriesReach = 10.0 * kDegree;

// Horner's rule on x2 with the coefficients of x^0, x^2, x^4, ...
template <std::size_t N>
constexpr double Even(const double (&c)[N], double x2) {
  double sum = c[N - 1];
  for (std::size_t k = N - 1; k-- > 0;) sum = sum * x2 + c[k];
  return sum;
}

// 1 / (2k + 1): atanh(y) = y (1 + y^2/3 + y^4/5 + ...), for |y| <= 0.175 (tanh eta' within
// kSeriesReach), and its first eight for |y| <= kSeriesEccentricity (e sin phi).
constexpr double kAtanh[] = {1.0,      1.0 / 3,  1.0 / 5,  1.0 / 7,  1.0 / 9,  1.0 / 11, 1.0 / 13,
                             1.0 / 15, 1.0 / 17, 1.0 / 19, 1.0 / 21, 1.0 / 23, 1.0 / 25};
constexpr double kAtanhSmall[] = {1.0,     1.0 / 3,  1.0 / 5,  1.0 / 7,
                                  1.0 / 9, 1.0 / 11, 1.0 / 13, 1.0 / 15};
// The Taylor coefficients of sin and cos, (-1)^k / (2k + 1)! and (-1)^k / (2k)!.
constexpr double kSin[] = {1.0,
                           -1.0 / 6,
                           1.0 / 120,
                           -1.0 / 5040,
                           1.0 / 362880,
                           -1.0 / 39916800,
                           1.0 / 6227020800,
                           -1.0 / 1307674368000,
                           1.0 / 355687428096000};
constexpr double kCos[] = {1.0,
                           -1.0 / 2,
                           1.0 / 24,
                           -1.0 / 720,
                           1.0 / 40320,
                           -1.0 / 3628800,
                           1.0 / 479001600,
                           -1.0 / 87178291200,
                           1.0 / 20922789888000,
                           -1.0 / 6402373705728000};

double AtanhSeries(double y) { return y * Even(kAtanh, y * y); }
double AtanhSmall(double y) { return y * Even(kAtanhSmall, y * y); }
// sinh and cosh of u = e atanh(e sin phi), |u| <= e atanh(e) < 0.011: four terms each, and
// no square root for the cosh.
struct Hyperbolic {
  double sinh;
  double cosh;
};
Hyperbolic HyperbolicSeries(double u) {
  const double u2 = u * u;
  return {u * (1.0 + u2 * (1.0 / 6 + u2 * (1.0 / 120 + u2 / 5040))),
          1.0 + u2 * (1.0 / 2 + u2 * (1.0 / 24 + u2 / 720))};
}
// |x| <= kSeriesReach: to x^17 and x^18.
double SinSeries(double x) { return x * Even(kSin, x * x); }
double CosSeries(double x) { return Even(kCos, x * x); }

// e atanh(e x)
double EAtanhE(double x, double e) { return e * std::atanh(e * x); }

// tan of the conformal latitude from tan of the geographic one.
double ConformalTan(double tau, double e) {
  const double tau1 = Norm(1.0, tau);
  const double sig = std::sinh(EAtanhE(tau / tau1, e));
  return Norm(1.0, sig) * tau - sig * tau1;
}

// The inverse of ConformalTan by Newton's method (Karney's tauf): two passes for any
// latitude in practice, at most five.
double GeographicTan(double taup, const TransverseMercator& tm) {
  constexpr int kMaxPasses = 5;
  const double tol = std::sqrt(std::numeric_limits<double>::epsilon()) / 10.0;
  double tau = std::fabs(taup) > 70.0 ? taup * std::exp(EAtanhE(1.0, tm.e)) : taup / tm.e2m;
  const double stol = tol * std::fmax(1.0, std::fabs(taup));
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    const double taupa = ConformalTan(tau, tm.e);
    const double dtau = (taup - taupa) * (1.0 + tm.e2m * tau * tau) /
                        (tm.e2m * Norm(1.0, tau) * Norm(1.0, taupa));
    tau += dtau;
    if (!(std::fabs(dtau) >= stol)) break;
  }
  return tau;
}

}  // namespace

TransverseMercator MakeTransverseMercator(Ellipsoid ellipsoid, double scale, double falseEasting,
                                          double falseNorthing) {
  TransverseMercator tm;
  tm.falseEasting = falseEasting;
  tm.falseNorthing = falseNorthing;
  if (!IsUsableEllipsoid(ellipsoid) || !(scale > 0.0) || !std::isfinite(scale)) {
    tm.scaledRadius = kNaN;
    return tm;
  }
  const double a = ellipsoid.a;
  const double f = (a - ellipsoid.b) / a;
  const double n = (a - ellipsoid.b) / (a + ellipsoid.b);
  const double n2 = n * n;
  tm.e = std::sqrt(f * (2.0 - f));
  tm.e2m = 1.0 - tm.e * tm.e;
  tm.scaledRadius = scale * a / (1.0 + n) * (1.0 + n2 * (1.0 / 4 + n2 * (1.0 / 64 + n2 / 256)));
  InN(kAlpha, n, tm.alpha);
  InN(kBeta, n, tm.beta);
  return tm;
}

GridMetres TransverseMercatorForward(const TransverseMercator& tm, GeoDegrees position,
                                     double centralMeridian) {
  const double lat = position.lat.value;
  const double lon = position.lon.value;
  const double difference = lon - centralMeridian;
  if (!(std::fabs(lat) <= 90.0) || !std::isfinite(difference) || !std::isfinite(tm.scaledRadius)) {
    return {kNaN, kNaN};
  }
  double xi = 0.0;
  double eta = 0.0;
  DoubleAngle d{0.0, -1.0, 0.0, 1.0};  // at the poles
  if (std::fabs(lat) == 90.0) {
    xi = std::copysign(kPi / 2.0, lat);
  } else {
    // Karney's steps with the library calls that algebra and short series can spare: the
    // conformal latitude as tan chi = s / c with sigma = sinh(e atanh(e sin phi)) by series,
    // sin l, cos l and eta' = atanh(c sin l / r) by series within kSeriesReach, and the
    // double angles from the spherical triangle's sides (xi' = atan2(s, c cos l)).
    const double phi = lat * kDegree;
    const double l = AngleInHalfTurn(difference) * kDegree;
    const double sinPhi = std::sin(phi);
    const double c = std::cos(phi);
    const bool near = std::fabs(l) <= kSeriesReach;
    const double sinL = near ? SinSeries(l) : std::sin(l);
    const double cosL = near ? CosSeries(l) : std::cos(l);
    const double u = tm.e * (tm.e <= kSeriesEccentricity ? AtanhSmall(tm.e * sinPhi)
                                                         : std::atanh(tm.e * sinPhi));
    const auto [sigma, coshU] =
        tm.e <= kSeriesEccentricity ? HyperbolicSeries(u) : Hyperbolic{std::sinh(u), std::cosh(u)};
    const double s = sinPhi * coshU - sigma;
    const double cCosL = c * cosL;
    const double cSinL = c * sinL;
    const double d2 = s * s + cCosL * cCosL;  // sin xi' = s / d, cos xi' = c cos l / d
    // sinh eta' = c sin l / d, cosh eta' = r / d; r = hypot(s, c) by cosh^2 - sinh^2 = 1, one
    // square root less on the path every later step waits on
    const double r = coshU - sigma * sinPhi;
    xi = std::atan2(s, cCosL);
    // Far out without the cancellation of 1 - tanh eta'.
    const double abs = std::fabs(cSinL);
    eta = near ? AtanhSeries(cSinL / r)
               : std::copysign(0.5 * std::log1p(2.0 * abs * (r + abs) / d2), cSinL);
    const double inverse = 1.0 / d2;
    d = {2.0 * s * cCosL * inverse, (cCosL - s) * (cCosL + s) * inverse, 2.0 * cSinL * r * inverse,
         (r * r + cSinL * cSinL) * inverse};
  }
  AddSineSum(tm.alpha, 1.0, d, xi, eta);
  return {tm.falseEasting + tm.scaledRadius * eta, tm.falseNorthing + tm.scaledRadius * xi};
}

GeoDegrees TransverseMercatorInverse(const TransverseMercator& tm, GridMetres grid,
                                     double centralMeridian) {
  double xi = (grid.northing - tm.falseNorthing) / tm.scaledRadius;
  double eta = (grid.easting - tm.falseEasting) / tm.scaledRadius;
  // A written pole's rounding may leave it a little beyond the quarter meridian.
  if (std::fabs(xi) > kPi / 2.0 && std::fabs(xi) <= kPi / 2.0 + kPoleSlack / tm.scaledRadius) {
    xi = std::copysign(kPi / 2.0, xi);
  }
  if (!(std::fabs(xi) <= kPi / 2.0) || !std::isfinite(eta) || !std::isfinite(centralMeridian)) {
    return {LatitudeDegrees(kNaN), LongitudeDegrees(kNaN)};
  }
  AddSineSum(tm.beta, -1.0, DoubleAngleOf(xi, eta), xi, eta);
  const double sinhEta = std::sinh(eta);
  const double cosXi = std::cos(xi);
  const double taup = std::sin(xi) / std::hypot(sinhEta, cosXi);  // sinh may be huge here
  const double lat = std::atan(GeographicTan(taup, tm)) / kDegree;
  const double lon = std::atan2(sinhEta, cosXi) / kDegree + centralMeridian;
  return {LatitudeDegrees(lat), LongitudeDegrees(lon)};
}

}  // namespace vermatik
