// Gauss-Krueger inverse projection.
//
// The footpoint latitude without iteration: the rectifying latitude mu = Hochwert / Rr, with
// the rectifying radius Rr = (A + B) / 2 (1 + n^2/4 + n^4/64), turned into the geodetic one by
// the series in the third flattening n to n^5 (F. R. Helmert, "Die mathematischen und
// physikalischen Theorieen der hoeheren Geodaesie", 1880; as given in the literature on the
// meridian arc, e.g. J. P. Snyder, "Map Projections: A Working Manual", 1987, eq. 3-26, with
// the n^5 terms), phi_f = mu + sum of b_k sin(2k mu). Then the classical transverse Mercator
// series in the easting y at the footpoint (L. Krueger, 1912; R. C. Redfearn, Empire Survey
// Review 9, 1948), the latitude to y^8 and the longitude to y^7. Known deviations from the
// program's historic method, a fixed-point iteration on a meridian-arc series in e^2 to e^8
// with the rectifying radius from a series of the complete elliptic integral to e^6, and the
// latitude to y^4 (without its eta^2 terms) and the longitude to y^3:
// - The historic series stopped too early for its own promise: up to 1.03e-7 degrees (7 mm) off
//   in longitude at strip edges inside Germany, and its rectifying radius 0.13 mm per radian
//   long. These terms agree with an exact inverse transverse Mercator to better than 0.1 mm
//   within +-1.5 degrees of a central meridian, as the forward projection does.
// - sin 2mu .. 10mu are summed as sin 2mu times a polynomial in cos 2mu, from one sine/cosine
//   pair; sin and cos of the footpoint follow from those of mu by the sum formulas; no tangent
//   is formed where the cosine serves; the quantities that depend on the axes alone are
//   computed once for Bessel's axes.
// - The strip is floor(Rechtswert / 1e6) rather than the integer part, so that negative
//   Rechtswerte (strips west of 1.5 W) come back to their own strip; positive values are
//   unchanged by this.
// - A Hochwert past the quarter meridian (beyond a millimetre's slack, which takes in the
//   forward projection's own quarter meridian, 4 micrometres longer), a latitude beyond +-90,
//   non-finite input, strip numbers beyond int32 and axes that describe no oblate ellipsoid
//   give NaN instead of numbers without meaning.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "geodesy/gauss_krueger.h"
#include "geodesy/meridian_arc.h"
#include "geodesy/trig_series.h"
#include "geodesy/zones.h"

namespace vermatik {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kDegreesPerRadian = 180.0 / kPi;

// phi_f - mu as sum of b_k sin(2k mu): row k gives b_k by the powers n .. n^5, that is
// b_1 = 3n/2 - 27n^3/32 + 269n^5/512, b_2 = 21n^2/16 - 55n^4/32, b_3 = 151n^3/96 - 417n^5/128,
// b_4 = 1097n^4/512, b_5 = 8011n^5/2560.
// clang-format off
constexpr double kFootpointInN[5][5] = {
    {1.5, 0.0, -27.0 / 32.0, 0.0, 269.0 / 512.0},
    {0.0, 21.0 / 16.0, 0.0, -55.0 / 32.0, 0.0},
    {0.0, 0.0, 151.0 / 96.0, 0.0, -417.0 / 128.0},
    {0.0, 0.0, 0.0, 1097.0 / 512.0, 0.0},
    {0.0, 0.0, 0.0, 0.0, 8011.0 / 2560.0},
};
// clang-format on

// A Hochwert this far past the quarter meridian still means the pole.
constexpr double kPoleSlack = 1e-3;  // metres

constexpr double kMaxStrip = 2147483647.0;

constexpr GeoDegrees kNoResult{LatitudeDegrees(std::numeric_limits<double>::quiet_NaN()),
                               LongitudeDegrees(std::numeric_limits<double>::quiet_NaN())};

// What the inverse needs of the axes alone.
struct AxisTerms {
  double secondEcc2;           // e'^2 = (A^2 - B^2) / B^2
  double invPolarRadius;       // 1 / c = B / A^2, so that 1 / N = V / c
  double invRectifyingRadius;  // radians of rectifying latitude per metre of meridian arc
  double quarterMeridian;      // the Hochwert of the poles
  // phi_f - mu as sin 2mu times a polynomial in cos 2mu, coefficient of cos^j 2mu at j.
  std::array<double, 5> footpoint;

  explicit constexpr AxisTerms(Ellipsoid e)
      : secondEcc2((e.a * e.a - e.b * e.b) / (e.b * e.b)),
        invPolarRadius(e.b / (e.a * e.a)),
        invRectifyingRadius(1.0 / RectifyingRadius(e)),
        quarterMeridian(QuarterMeridian(e)),
        footpoint(InCosines(PowerSeriesCoefficients(kFootpointInN, (e.a - e.b) / (e.a + e.b)))) {}

  // sum of b_k sin(2k x) = sin 2x * sum of g_j cos^j 2x, from sin 2kx = sin 2x U_(k-1)(cos 2x)
  // with the Chebyshev polynomials U_0 = 1, U_1 = 2c, U_2 = 4c^2 - 1, U_3 = 8c^3 - 4c,
  // U_4 = 16c^4 - 12c^2 + 1: four steps of Horner's rule instead of five of Clenshaw's.
  static constexpr std::array<double, 5> InCosines(const std::array<double, 5>& b) {
    return {b[0] - b[2] + b[4], 2.0 * b[1] - 4.0 * b[3], 4.0 * b[2] - 12.0 * b[4], 8.0 * b[3],
            16.0 * b[4]};
  }
};

struct FootpointTrig {
  double sinPhi;
  double cosPhi;
};

// Below this footpoint shift (radians) its sine and cosine come from their Taylor series, to
// rounding (the first term left out, shift^7 / 5040, is below 2e-18); Bessel's is at most
// 3n/2, about 0.0025. Larger shifts (very flat ellipsoids) take the library's sine and cosine.
constexpr double kSmallShift = 0.01;

// sin and cos of phi = mu + shift by the sum formulas from those of mu: one sine/cosine pair
// fewer for the usual ellipsoids.
FootpointTrig FootpointSinCos(double phi, double shift, double sinMu, double cosMu) {
  if (!(std::fabs(shift) <= kSmallShift)) return {std::sin(phi), std::cos(phi)};
  const double s2 = shift * shift;
  const double sinShift = shift * (1.0 - s2 * (1.0 / 6.0) * (1.0 - s2 * (1.0 / 20.0)));
  const double cosShift = 1.0 - s2 * 0.5 * (1.0 - s2 * (1.0 / 12.0) * (1.0 - s2 * (1.0 / 30.0)));
  return {sinMu * cosShift + cosMu * sinShift, cosMu * cosShift - sinMu * sinShift};
}

}  // namespace

double Tangent(double x) {
  const double c = std::cos(x);
  return std::sin(x) / (c == 0.0 ? 1e-37 : c);
}

GeoDegrees GaussKruegerToGeo(double rechtswert, double hochwert, Ellipsoid ellipsoid) {
  const Ellipsoid axes = ResolveEllipsoid(ellipsoid);
  if (!IsUsableEllipsoid(axes)) return kNoResult;
  // The settings' axes are nearly always Bessel's.
  static constexpr AxisTerms kBesselTerms(BesselEllipsoid);
  const bool bessel = axes.a == BesselEllipsoid.a && axes.b == BesselEllipsoid.b;
  const AxisTerms terms = bessel ? kBesselTerms : AxisTerms(axes);

  if (!(std::fabs(hochwert) <= terms.quarterMeridian + kPoleSlack)) return kNoResult;  // NaN, inf
  const double strip = std::floor(rechtswert / kStripMillion);
  if (!(std::fabs(strip) <= kMaxStrip)) return kNoResult;

  // The footpoint latitude, from the rectifying one (the slack taken back to the pole).
  const double mu = std::clamp(hochwert * terms.invRectifyingRadius, -kHalfPi, kHalfPi);
  const double sinMu = std::sin(mu);
  const double cosMu = std::cos(mu);
  const double cos2Mu = (cosMu - sinMu) * (cosMu + sinMu);
  const std::array<double, 5>& g = terms.footpoint;
  const double shift = 2.0 * sinMu * cosMu *
                       (g[0] + cos2Mu * (g[1] + cos2Mu * (g[2] + cos2Mu * (g[3] + cos2Mu * g[4]))));
  const double phi = mu + shift;
  const FootpointTrig trig = FootpointSinCos(phi, shift, sinMu, cosMu);

  const double invCos = 1.0 / trig.cosPhi;
  const double t = trig.sinPhi * invCos;
  const double t2 = t * t;
  const double eta2 = terms.secondEcc2 * trig.cosPhi * trig.cosPhi;
  const double v2 = 1.0 + eta2;
  const double y = rechtswert - kStripMillion * strip - kGaussKruegerFalseEasting;
  const double d = y * std::sqrt(v2) * terms.invPolarRadius;  // y / N
  const double d2 = d * d;

  // Lat = phi - t V^2 (d^2/2 - L4 d^4/24 + L6 d^6/720 - L8 d^8/40320).
  const double lat4 = 5.0 + 3.0 * t2 + eta2 * (1.0 - 4.0 * eta2 - 9.0 * t2);
  const double lat6 = 61.0 + t2 * (90.0 + 45.0 * t2) + eta2 * (46.0 - t2 * (252.0 + 90.0 * t2));
  const double lat8 = 1385.0 + t2 * (3633.0 + t2 * (4095.0 + 1575.0 * t2));
  const double latSeries =
      d2 * (0.5 -
            d2 * (lat4 * (1.0 / 24.0) - d2 * (lat6 * (1.0 / 720.0) - d2 * lat8 * (1.0 / 40320.0))));
  const double lat = (phi - t * v2 * latSeries) * kDegreesPerRadian;
  if (!(std::fabs(lat) <= 90.0)) return kNoResult;

  // Lon = (d - L3 d^3/6 + L5 d^5/120 - L7 d^7/5040) / cos phi.
  const double lon3 = 1.0 + 2.0 * t2 + eta2;
  const double lon5 = 5.0 + t2 * (28.0 + 24.0 * t2) + eta2 * (6.0 + 8.0 * t2);
  const double lon7 = 61.0 + t2 * (662.0 + t2 * (1320.0 + 720.0 * t2));
  const double lonSeries =
      d *
      (1.0 - d2 * (lon3 * (1.0 / 6.0) - d2 * (lon5 * (1.0 / 120.0) - d2 * lon7 * (1.0 / 5040.0))));
  return {LatitudeDegrees(lat),
          LongitudeDegrees(lonSeries * invCos * kDegreesPerRadian + kStripWidth * strip)};
}

}  // namespace vermatik
