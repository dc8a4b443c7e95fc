// Gauss-Krueger forward projection.
//
// Follows the program's historic series: the meridian arc as a series in the third
// flattening n up to n^3, scaled by the mean meridian radius (1.5(A+B) - sqrt(AB)) / 2 from
// the perimeter approximation of the meridian ellipse; the classical transverse Mercator
// expansion in the longitude difference l, the northing to l^4 (without the 4 eta^4 term of
// the full series) and the easting to l^5. Known deviations:
// - sin 2phi, 4phi and 6phi are summed by Clenshaw's recurrence from the one sine and cosine
//   of phi the projection needs anyway, instead of three more sine calls; the powers of
//   t = tan(phi) are multiplied out with those of cos(phi), so no tangent is formed; the
//   quantities that depend on the axes alone are computed once for Bessel's axes (speed, and
//   no large t near the poles; the results differ from the literal formulas in the last bits
//   only, a few nanometres).
// - With Nachbarstreifen, a point within 1e-12 of a strip width of the central meridian counts
//   as on it (NeighbourStep, zones.h), so that every central meridian typed in degrees gets the
//   eastern neighbour.
// - At the poles every meridian meets, so l is taken as 0 there: no easting, and the
//   northing is the series' quarter meridian Rm * pi/2 (the terms in l alone would add
//   nanometres), 4 micrometres beyond the rectifying radius's (QuarterMeridian).
// - Latitudes beyond the poles, non-finite input, strip numbers beyond int32 and axes that
//   describe no oblate ellipsoid give NaN instead of numbers without meaning.

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "geodesy/gauss_krueger.h"
#include "geodesy/rounding.h"
#include "geodesy/trig_series.h"
#include "geodesy/zones.h"

namespace vermatik {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2.0;  // exactly DegToRad(90)

// The arc S = phi + sum of a_k sin(2k phi) in the third flattening n: row k gives a_k by the
// powers n, n^2, n^3, that is a_1 = -3n/2 + 9n^3/16, a_2 = 15n^2/16, a_3 = -35n^3/48.
constexpr double kArcInN[3][3] = {
    {-1.5, 0.0, 9.0 / 16.0},
    {0.0, 15.0 / 16.0, 0.0},
    {0.0, 0.0, -35.0 / 48.0},
};

// |lon / 3 degrees| below this keeps the strip number and its neighbours inside int32.
constexpr double kMaxStripIndex = 2147483646.0;

constexpr GaussKrueger kNoResult{std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::quiet_NaN()};

// What the projection needs of the axes alone.
struct AxisTerms {
  double secondEcc2;   // e'^2 = (A^2 - B^2) / B^2
  double polarRadius;  // c = A^2 / B, so that N = c / V
  double meanRadius;   // Rm, metres of meridian arc per radian
  std::array<double, 3> arc;

  explicit AxisTerms(Ellipsoid e)
      : secondEcc2((e.a * e.a - e.b * e.b) / (e.b * e.b)),
        polarRadius(e.a * e.a / e.b),
        meanRadius((1.5 * (e.a + e.b) - std::sqrt(e.a * e.b)) / 2.0),
        arc(PowerSeriesCoefficients(kArcInN, (e.a - e.b) / (e.a + e.b))) {}
};

// The projection proper, for checked arguments: usable axes, |lat| <= pi/2, a finite lon.
GaussKrueger ProjectInStrip(double lat, double lon, Ellipsoid axes, std::int32_t strip) {
  const double l = (std::fabs(lat) == kHalfPi) ? 0.0 : lon - kPi * (kStripWidth * strip) / 180.0;

  // The settings' axes are nearly always Bessel's.
  static const AxisTerms kBesselTerms(BesselEllipsoid);
  const bool bessel = axes.a == BesselEllipsoid.a && axes.b == BesselEllipsoid.b;
  const AxisTerms terms = bessel ? kBesselTerms : AxisTerms(axes);

  const double sinPhi = std::sin(lat);
  const double cosPhi = std::cos(lat);
  const double s2 = sinPhi * sinPhi;
  const double c2 = cosPhi * cosPhi;
  const double l2 = l * l;
  const double v2 = terms.secondEcc2 * c2 + 1.0;
  const double nRadius = terms.polarRadius / std::sqrt(v2);  // prime vertical radius N

  // Northing terms away from the central meridian, t = tan(phi) multiplied out:
  // N t c^2 l^2 / 2 and N t (9V^2 - t^2 - 4) c^4 l^4 / 24 (the bracket is 5 - t^2 + 9 eta^2).
  const double nscl2 = nRadius * sinPhi * cosPhi * l2;
  const double north2 = nscl2 * 0.5;
  const double north4 = nscl2 * ((9.0 * v2 - 4.0) * c2 - s2) * l2 * (1.0 / 24.0);

  const double sin2Phi = 2.0 * sinPhi * cosPhi;
  const double cos2Phi = (cosPhi - sinPhi) * (cosPhi + sinPhi);
  const double arc = lat + SineSeries(terms.arc, sin2Phi, cos2Phi);

  // N c l (1 + (V^2 - t^2) c^2 l^2 / 6 + (5 - 18 t^2 + t^4) c^4 l^4 / 120), t multiplied out.
  const double y = nRadius * cosPhi * l *
                   (1.0 + (v2 * c2 - s2) * l2 * (1.0 / 6.0) +
                    ((5.0 * c2 - 18.0 * s2) * c2 + s2 * s2) * l2 * l2 * (1.0 / 120.0));

  return {strip * kStripMillion + kGaussKruegerFalseEasting + y,
          arc * terms.meanRadius + (north2 + north4)};
}

}  // namespace

GaussKrueger GeoToGaussKrueger(GeoRadians position, Ellipsoid ellipsoid, bool nachbarstreifen) {
  const double lat = position.lat.value;
  const double lon = position.lon.value;
  const Ellipsoid axes = ResolveEllipsoid(ellipsoid);
  if (!IsUsableEllipsoid(axes) || !(std::fabs(lat) <= kHalfPi)) return kNoResult;

  // The strip is decided on the degrees recomputed from the radian argument, so a boundary
  // longitude typed in degrees may land exactly on the half and go to the even strip.
  const double lonDeg = 180.0 * lon / kPi;
  const double stripIndex = lonDeg / kStripWidth;
  if (!(std::fabs(stripIndex) < kMaxStripIndex)) return kNoResult;  // also NaN and inf
  std::int32_t strip = Round(stripIndex);
  if (nachbarstreifen) strip += NeighbourStep(stripIndex, strip);
  return ProjectInStrip(lat, lon, axes, strip);
}

}  // namespace vermatik
