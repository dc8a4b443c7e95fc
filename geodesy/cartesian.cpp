// Geographic and geocentric cartesian coordinates.
//
// Follows the program's historic method: the closed formulas with the prime vertical radius
// N = A / sqrt(1 - e^2 sin^2 phi) one way, and the other way the fixed-point iteration
// phi = atan(q / (1 - e^2 N cos phi / p)), q = Z / p, from a start of 50 degrees until two
// iterates agree. Knowing deviations:
// - The iteration has a pass limit and a NaN-safe stopping test, as two neighbouring doubles
//   can alternate for ever.
// - The height is p cos phi + Z sin phi - A sqrt(1 - e^2 sin^2 phi), equal to p / cos phi - N
//   but without its loss of digits toward the poles and insensitive to the last bit of phi.
// - p = sqrt(X^2 + Y^2) by hypot, which cannot overflow.
// - The polar axis (where the iteration divides by p = 0, or cannot get cos phi small enough)
//   and the equatorial plane get their latitude directly; a zero axis falls back to Bessel as
//   in the Gauss-Krueger operations; non-finite input and unusable axes give NaN.

#include "geodesy/cartesian.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace vermatik {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// 50 degrees, whatever the point: the historic start value.
constexpr double kStartLatitude = 0.8726646259971648;

// From the 50 degree start three to ten passes end with two equal iterates, for heights from
// -1000 km to +10 000 km; about one point in a thousand ends in two neighbouring doubles that
// alternate, which only the limit stops (either is right to the last bit).
constexpr int kMaxPasses = 24;
constexpr double kTolerance = 1e-23;  // radians: in effect two equal doubles

// Closer than this to the polar axis the latitude is +-pi/2 to double precision, while the
// iteration, whose cos phi stops at about 6e-17, would swing to the wrong pole.
constexpr double kAxisDistance = 1e-9;  // metres

bool IsFinite(double x, double y, double z) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

}  // namespace

Cartesian GeoToCartesian(double lon, double lat, double height, Ellipsoid ellipsoid) {
  const Ellipsoid axes = ResolveEllipsoid(ellipsoid);
  if (!IsUsableEllipsoid(axes) || !IsFinite(lon, lat, height)) return {kNaN, kNaN, kNaN};
  const double a = axes.A;
  const double b = axes.B;
  const double ecc2 = (a * a - b * b) / (a * a);
  const double sin_phi = std::sin(lat);
  const double cos_phi = std::cos(lat);
  const double n_radius = a / std::sqrt(1.0 - ecc2 * sin_phi * sin_phi);
  return {(n_radius + height) * cos_phi * std::cos(lon),
          (n_radius + height) * cos_phi * std::sin(lon),
          ((1.0 - ecc2) * n_radius + height) * sin_phi};
}

GeoRadians CartesianToGeo(Cartesian xyz, Ellipsoid ellipsoid) {
  const Ellipsoid axes = ResolveEllipsoid(ellipsoid);
  if (!IsUsableEllipsoid(axes) || !IsFinite(xyz.X, xyz.Y, xyz.Z)) return {kNaN, kNaN, kNaN};
  const double a = axes.A;
  const double b = axes.B;
  const double ecc2 = (a * a - b * b) / (a * a);
  const double p = std::hypot(xyz.X, xyz.Y);

  double phi = 0.0;
  if (xyz.Z == 0.0) {
    phi = 0.0;  // the equator's normal is the only one through the point; also the centre
  } else if (p < kAxisDistance) {
    phi = std::copysign(std::numbers::pi / 2.0, xyz.Z);
  } else {
    const double q = xyz.Z / p;
    phi = kStartLatitude;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
      const double previous = phi;
      const double sin_prev = std::sin(previous);
      const double n_radius = a / std::sqrt(1.0 - ecc2 * sin_prev * sin_prev);
      phi = std::atan(q / (1.0 - ecc2 * n_radius * std::cos(previous) / p));
      if (!(std::fabs(phi - previous) >= kTolerance)) break;
    }
  }

  const double lon = (p == 0.0) ? 0.0 : std::atan2(xyz.Y, xyz.X);
  const double sin_phi = std::sin(phi);
  const double cos_phi = std::cos(phi);
  const double height =
      p * cos_phi + xyz.Z * sin_phi - a * std::sqrt(1.0 - ecc2 * sin_phi * sin_phi);
  return {lon, phi, height};
}

}  // namespace vermatik
