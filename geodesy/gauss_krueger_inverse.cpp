// Gauss-Krueger inverse projection.
//
// Follows the program's historic method: the footpoint latitude by fixed-point iteration on a
// meridian-arc series in powers of e^2 up to e^8, with the rectifying radius from the complete
// elliptic integral EllipticE (series to e^6); then the classical transverse Mercator series
// in the easting y, the latitude to y^4 and the longitude to y^3. Knowing deviations:
// - sin 2phi .. 8phi are summed by Clenshaw's recurrence from one sine/cosine pair per pass.
// - The strip is floor(Rechtswert / 1e6) rather than the integer part, so that negative
//   Rechtswerte (strips west of 1.5 W) come back to their own strip; positive values are
//   unchanged by this.
// - The iteration has a pass limit and a NaN-safe stopping test; a Hochwert past the quarter
//   meridian, a latitude beyond +-90, non-finite input, strip numbers beyond int32 and axes
//   that describe no oblate ellipsoid give NaN instead of numbers without meaning.

#include <cmath>
#include <limits>
#include <numbers>

#include "geodesy/gauss_krueger.h"
#include "geodesy/trig_series.h"

namespace vermatik {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kTwoOverPi = 0.6366197723675814;

// Meridian arc minus alpha * phi as sum of m * c_k sin(2k phi), m = B^2 / A: row k gives c_k by
// the powers e^2, e^4, e^6, e^8, signs included, that is -B1, +C1, -D1, +E1 with
// B1 = 3/8 e^2 + 15/32 e^4 + 525/1024 e^6 + 2205/4096 e^8, C1 = 15/256 e^4 + 105/1024 e^6 +
// 2205/16384 e^8, D1 = 35/3072 e^6 + 315/12288 e^8, E1 = 315/131072 e^8.
constexpr double kArcInE2[4][4] = {
    {-0.375, -0.46875, -0.5126953125, -0.538330078125},
    {0.0, 0.05859375, 0.1025390625, 0.13458251953125},
    {0.0, 0.0, -0.011393229166666666, -0.025634765625},
    {0.0, 0.0, 0.0, 0.00240325927734375},
};

// The map contracts by about e^2 per pass: four or five passes for German latitudes, two to
// five anywhere up to the poles, one for a Hochwert of 0. The limit only guards.
constexpr int kMaxFootpointPasses = 16;
constexpr double kFootpointTolerance = 1e-11;  // radians, about 0.06 mm of arc

constexpr double kMaxStrip = 2147483647.0;

constexpr GeoDegrees kNoResult{std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::quiet_NaN()};

}  // namespace

double EllipticE(double e) {
  const double e2 = e * e;
  return kPi / 2.0 *
         (1.0 - 0.5 * 0.5 * e2 - 0.375 * 0.375 * e2 * e2 / 3.0 -
          0.3125 * 0.3125 * e2 * e2 * e2 / 5.0);
}

double Tangent(double x) {
  const double c = std::cos(x);
  return std::sin(x) / (c == 0.0 ? 1e-37 : c);
}

GeoDegrees GaussKruegerToGeo(double rechtswert, double hochwert, Ellipsoid ellipsoid) {
  const Ellipsoid axes = ResolveEllipsoid(ellipsoid);
  if (!IsUsableEllipsoid(axes)) return kNoResult;
  const double a = axes.A;
  const double b = axes.B;
  const double polar_radius = a * a / b;  // c
  const double ecc2 = 1.0 - (b / a) * (b / a);
  const double second_ecc2 = ecc2 / (1.0 - ecc2);
  const double alpha = kTwoOverPi * a * EllipticE(std::sqrt(ecc2));  // rectifying radius

  // The sine terms vanish at the pole, so a footpoint within the poles means this bound.
  if (!(std::fabs(hochwert) <= alpha * kHalfPi)) return kNoResult;  // also NaN and inf
  const double strip = std::floor(rechtswert / 1000000.0);
  if (!(std::fabs(strip) <= kMaxStrip)) return kNoResult;

  auto arc = PowerSeriesCoefficients(kArcInE2, ecc2);
  for (double& c : arc) c *= b * b / a;

  double phi = hochwert / alpha;
  for (int pass = 0; pass < kMaxFootpointPasses; ++pass) {
    const double previous = phi;
    phi = (hochwert - SineSeries(arc, std::sin(2.0 * previous), std::cos(2.0 * previous))) / alpha;
    if (!(std::fabs(phi - previous) > kFootpointTolerance)) break;
  }

  const double t = Tangent(phi);
  const double t2 = t * t;
  const double cos_phi = std::cos(phi);
  const double v2 = 1.0 + second_ecc2 * cos_phi * cos_phi;
  const double inv_n = std::sqrt(v2) / polar_radius;  // 1 / N
  const double inv_n2 = inv_n * inv_n;

  const double y = rechtswert - 1000000.0 * strip - 500000.0;
  const double y2 = y * y;

  const double lat2 = t * v2 * inv_n2 / 2.0;
  const double lat4 = t * v2 * (5.0 + 3.0 * t2) * inv_n2 * inv_n2 / 24.0;
  const double lat = (phi - lat2 * y2 + lat4 * y2 * y2) * 180.0 / kPi;
  if (!(std::fabs(lat) <= 90.0)) return kNoResult;

  const double lon1 = inv_n / cos_phi;
  const double lon3 = (v2 + 2.0 * t2) * inv_n2 * inv_n / (6.0 * cos_phi);
  return {lat, (lon1 * y - lon3 * y2 * y) * 180.0 / kPi + 3.0 * strip};
}

}  // namespace vermatik
