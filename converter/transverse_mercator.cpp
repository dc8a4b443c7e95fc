// Transverse Mercator by Krueger's series in the third flattening n, to n^6.
//
// Follows Karney, "Transverse Mercator with an accuracy of a few nanometers" (J. Geodesy 85,
// 2011): conformal latitude, the spherical transverse Mercator of it, then the series
// alpha_j (forward) and beta_j (inverse) in sines of 2j times the complex coordinate, summed
// by Clenshaw's recurrence. No deviations; the inverse conformal latitude takes Karney's
// Newton iteration with its pass limit.

#include "converter/transverse_mercator.h"

#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace vermatik {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// GRS80, the ellipsoid of ETRS89.
constexpr double kSemiMajor = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257222101;
constexpr double kScale = 0.9996;
constexpr double kFalseEasting = 500000.0;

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

struct Series {
  double e;              // first eccentricity
  double e2m;            // 1 - e^2
  double scaledRadius;  // k0 times the rectifying radius
  std::array<double, kOrder> alpha;
  std::array<double, kOrder> beta;
};

std::array<double, kOrder> InN(const double (&table)[kOrder][kOrder], double n) {
  std::array<double, kOrder> c{};
  for (int j = 0; j < kOrder; ++j) {
    double sum = 0.0;
    for (int k = kOrder; k-- > 0;) sum = sum * n + table[j][k];
    c[j] = sum * n;
  }
  return c;
}

const Series& Grs80() {
  static const Series series = [] {
    const double n = kFlattening / (2.0 - kFlattening);
    const double n2 = n * n;
    Series s{};
    s.e = std::sqrt(kFlattening * (2.0 - kFlattening));
    s.e2m = 1.0 - s.e * s.e;
    s.scaledRadius = kScale * kSemiMajor / (1.0 + n) * (1.0 + n2 * (1.0 / 4 + n2 * (1.0 / 64 + n2 / 256)));
    s.alpha = InN(kAlpha, n);
    s.beta = InN(kBeta, n);
    return s;
  }();
  return series;
}

// sum of c[j] sin(2(j+1) z) for complex z, by Clenshaw's recurrence.
std::complex<double> SineSum(const std::array<double, kOrder>& c, std::complex<double> z) {
  const std::complex<double> twoZ = 2.0 * z;
  const std::complex<double> a = 2.0 * std::cos(twoZ);
  std::complex<double> b1 = 0.0;
  std::complex<double> b2 = 0.0;
  for (int j = kOrder; j-- > 0;) {
    const std::complex<double> b = a * b1 - b2 + c[j];
    b2 = b1;
    b1 = b;
  }
  return std::sin(twoZ) * b1;
}

// e atanh(e x)
double EAtanhE(double x, double e) { return e * std::atanh(e * x); }

// tan of the conformal latitude from tan of the geographic one.
double ConformalTan(double tau, double e) {
  const double tau1 = std::hypot(1.0, tau);
  const double sig = std::sinh(EAtanhE(tau / tau1, e));
  return std::hypot(1.0, sig) * tau - sig * tau1;
}

// The inverse of ConformalTan by Newton's method (Karney's tauf): two passes for any
// latitude in practice, at most five.
double GeographicTan(double taup, const Series& s) {
  constexpr int kMaxPasses = 5;
  const double tol = std::sqrt(std::numeric_limits<double>::epsilon()) / 10.0;
  double tau = std::fabs(taup) > 70.0 ? taup * std::exp(EAtanhE(1.0, s.e)) : taup / s.e2m;
  const double stol = tol * std::fmax(1.0, std::fabs(taup));
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    const double taupa = ConformalTan(tau, s.e);
    const double dtau = (taup - taupa) * (1.0 + s.e2m * tau * tau) /
                        (s.e2m * std::hypot(1.0, tau) * std::hypot(1.0, taupa));
    tau += dtau;
    if (!(std::fabs(dtau) >= stol)) break;
  }
  return tau;
}

double CentralMeridian(int zone) { return 6.0 * zone - 183.0; }

}  // namespace

int UtmZoneOf(double lon) {
  if (!std::isfinite(lon)) return 0;
  double reduced = std::fmod(lon + 180.0, 360.0);  // exact, so 6.0 stays on its boundary
  if (reduced < 0.0) reduced += 360.0;
  const int zone = static_cast<int>(std::floor(reduced / 6.0)) + 1;
  return zone > 60 ? 60 : zone;
}

UtmCoordinates LatLonToUtm(double lat, double lon, int zone) {
  if (!(std::fabs(lat) <= 90.0) || !std::isfinite(lon) || zone < 1 || zone > 60) {
    return {zone, kNaN, kNaN};
  }
  const Series& s = Grs80();
  double l = std::remainder(lon - CentralMeridian(zone), 360.0) * kDegree;
  double xip = 0.0;
  double etap = 0.0;
  if (std::fabs(lat) == 90.0) {
    xip = std::copysign(kPi / 2.0, lat);
    l = 0.0;
  } else {
    const double taup = ConformalTan(std::tan(lat * kDegree), s.e);
    const double cosL = std::cos(l);
    xip = std::atan2(taup, cosL);
    etap = std::asinh(std::sin(l) / std::hypot(taup, cosL));
  }
  const std::complex<double> zetap(xip, etap);
  const std::complex<double> zeta = zetap + SineSum(s.alpha, zetap);
  return {zone, kFalseEasting + s.scaledRadius * zeta.imag(), s.scaledRadius * zeta.real()};
}

LatLon UtmToLatLon(int zone, double easting, double northing) {
  if (zone < 1 || zone > 60 || !std::isfinite(easting) || !std::isfinite(northing)) {
    return {kNaN, kNaN};
  }
  const Series& s = Grs80();
  const std::complex<double> zeta(northing / s.scaledRadius,
                                  (easting - kFalseEasting) / s.scaledRadius);
  if (!(std::fabs(zeta.real()) <= kPi / 2.0)) return {kNaN, kNaN};
  const std::complex<double> zetap = zeta - SineSum(s.beta, zeta);
  const double xip = zetap.real();
  const double etap = zetap.imag();
  const double sinhEtap = std::sinh(etap);
  const double cosXip = std::cos(xip);
  const double taup = std::sin(xip) / std::hypot(sinhEtap, cosXip);
  const double lat = std::atan(GeographicTan(taup, s)) / kDegree;
  const double lon = std::atan2(sinhEtap, cosXip) / kDegree + CentralMeridian(zone);
  return {lat, lon};
}

}  // namespace vermatik
