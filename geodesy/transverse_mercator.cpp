// Transverse Mercator by Krueger's series in the third flattening n, to n^6.
//
// Follows Karney, "Transverse Mercator with an accuracy of a few nanometers" (J. Geodesy 85,
// 2011): conformal latitude, the spherical transverse Mercator of it, then the series
// alpha_j (forward) and beta_j (inverse) in sines of 2j times the complex coordinate, summed
// by Clenshaw's recurrence in real arithmetic. No deviations; the inverse conformal latitude
// takes Karney's Newton iteration with its pass limit.

#include "geodesy/transverse_mercator.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "geodesy/angles.h"

namespace vermatik {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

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
  const double a = ellipsoid.A;
  const double f = (a - ellipsoid.B) / a;
  const double n = (a - ellipsoid.B) / (a + ellipsoid.B);
  const double n2 = n * n;
  tm.e = std::sqrt(f * (2.0 - f));
  tm.e2m = 1.0 - tm.e * tm.e;
  tm.scaledRadius = scale * a / (1.0 + n) * (1.0 + n2 * (1.0 / 4 + n2 * (1.0 / 64 + n2 / 256)));
  InN(kAlpha, n, tm.alpha);
  InN(kBeta, n, tm.beta);
  return tm;
}

GridMetres TransverseMercatorForward(const TransverseMercator& tm, double lat, double lon,
                                     double centralMeridian) {
  const double difference = lon - centralMeridian;
  if (!(std::fabs(lat) <= 90.0) || !std::isfinite(difference) || !std::isfinite(tm.scaledRadius)) {
    return {kNaN, kNaN};
  }
  const double l = RemainderOfTurn(difference) * kDegree;
  double xi = 0.0;
  double eta = 0.0;
  DoubleAngle d{0.0, -1.0, 0.0, 1.0};  // at the poles
  if (std::fabs(lat) == 90.0) {
    xi = std::copysign(kPi / 2.0, lat);
  } else {
    // The double angles from the sides of the spherical triangle, without more functions:
    // xi = atan2(taup, cos l), sinh eta = q = sin l / r with r = |(taup, cos l)|.
    const double taup = ConformalTan(std::tan(lat * kDegree), tm.e);
    const double cosL = std::cos(l);
    const double r = Norm(taup, cosL);
    const double q = std::sin(l) / r;
    xi = std::atan2(taup, cosL);
    eta = std::asinh(q);
    const double r2 = r * r;
    d = {2.0 * taup * cosL / r2, (cosL - taup) * (cosL + taup) / r2, 2.0 * q * Norm(1.0, q),
         1.0 + 2.0 * q * q};
  }
  AddSineSum(tm.alpha, 1.0, d, xi, eta);
  return {tm.falseEasting + tm.scaledRadius * eta, tm.falseNorthing + tm.scaledRadius * xi};
}

LatLonDegree TransverseMercatorInverse(const TransverseMercator& tm, GridMetres grid,
                                       double centralMeridian) {
  double xi = (grid.northing - tm.falseNorthing) / tm.scaledRadius;
  double eta = (grid.easting - tm.falseEasting) / tm.scaledRadius;
  if (!(std::fabs(xi) <= kPi / 2.0) || !std::isfinite(eta) || !std::isfinite(centralMeridian)) {
    return {kNaN, kNaN};
  }
  AddSineSum(tm.beta, -1.0, DoubleAngleOf(xi, eta), xi, eta);
  const double sinhEta = std::sinh(eta);
  const double cosXi = std::cos(xi);
  const double taup = std::sin(xi) / std::hypot(sinhEta, cosXi);  // sinh may be huge here
  const double lat = std::atan(GeographicTan(taup, tm)) / kDegree;
  const double lon = std::atan2(sinhEta, cosXi) / kDegree + centralMeridian;
  return {lat, lon};
}

}  // namespace vermatik
