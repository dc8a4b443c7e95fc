// Geographic and geocentric cartesian coordinates.
//
// Geographic to cartesian: the closed formulas with the prime vertical radius
// N = A / sqrt(1 - e^2 sin^2 phi). Cartesian to geographic: Bowring's formula (B. R. Bowring,
// "Transformation from spatial to geographical coordinates", Survey Review 23 (181), 1976):
// tan phi = (Z + e'^2 B sin^3 u) / (p - e^2 A cos^3 u) with the reduced latitude u, started
// from tan u = (A Z) / (B p), which is exact on the ellipsoid, and stepped again with
// tan u = (B / A) tan phi. Sines and cosines come from normalised vectors (the second step
// scales instead of dividing), so only the two arctangents of the results are transcendental.
// Known deviations from the program's historic method, the fixed-point iteration
// phi = atan(q / (1 - e^2 N cos phi / p)), q = Z / p, from a start of 50 degrees until two
// iterates agree:
// - Bowring's steps give the same latitude to about 2e-14 degrees (height to rounding) from
//   half the equatorial radius out to 1e30 m, in two steps for every height the earth knows,
//   in a fraction of the time. Deeper inside, where Bowring's start is poor, and further out,
//   the historic iteration remains, with a pass limit and a NaN-safe stopping test, as two
//   neighbouring doubles can alternate for ever.
// - The height is p cos phi + Z sin phi - A sqrt(1 - e^2 sin^2 phi), equal to p / cos phi - N
//   but without its loss of digits toward the poles and insensitive to the last bit of phi;
//   Bowring's sine and cosine are taken back onto the unit circle first, as a common error in
//   their scale would go into it times the distance from the centre.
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

// 50 degrees, whatever the point: the historic iteration's start value.
constexpr double kStartLatitude = 0.8726646259971648;

// From the 50 degree start three to ten passes end with two equal iterates, for heights from
// -1000 km to +10 000 km; about one point in a thousand ends in two neighbouring doubles that
// alternate, which only the limit stops (either is right to the last bit).
constexpr int kMaxPasses = 24;
constexpr double kTolerance = 1e-23;  // radians: in effect two equal doubles

// Closer than this to the polar axis the latitude is +-pi/2 to double precision, while the
// iteration, whose cos phi stops at about 6e-17, would swing to the wrong pole.
constexpr double kAxisDistance = 1e-9;  // metres

// Bowring's steps serve from half the equatorial radius out to 1e30 m, where the magnitudes of
// their second step still fit a double; elsewhere the historic iteration runs.
constexpr double kBowringInnerRadius = 0.5;   // times A
constexpr double kBowringOuterSquare = 1e60;  // m^2
// Once a step moves the reduced latitude by less than this (radians), the latitude it gives
// is right to rounding: the first step moves it by about e^2 / 2, the second by 1e-11 or less
// for heights up to 10 000 km, so two steps serve the earth. The limit guards very flat
// ellipsoids, where the steps converge slowly.
constexpr double kBowringSettled = 1e-9;
constexpr int kMaxBowringSteps = 8;

bool IsFinite(double x, double y, double z) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

// What the inverse needs of the axes alone.
struct InverseTerms {
  double e2;      // e^2 = (A^2 - B^2) / A^2
  double bOverA;  // B / A
  double ep2B;    // e'^2 B = (A^2 - B^2) / B
  double e2A;     // e^2 A = (A^2 - B^2) / A

  explicit constexpr InverseTerms(Ellipsoid e)
      : e2((e.a * e.a - e.b * e.b) / (e.a * e.a)),
        bOverA(e.b / e.a),
        ep2B((e.a * e.a - e.b * e.b) / e.b),
        e2A((e.a * e.a - e.b * e.b) / e.a) {}
};

struct Latitude {
  double phi;
  double sinPhi;
  double cosPhi;
};

// One of Bowring's steps: from the reduced latitude u, given as (su, cu) up to a common factor
// r, the latitude as tan phi = num / den, and from it the next u, tan u = (B / A) tan phi.
struct BowringStep {
  double s, c;      // r sin u, r cos u
  double r2;        // r^2
  double num, den;  // tan phi = num / den

  // With (su, cu) normalised first: the magnitudes stay those of the point.
  static BowringStep Unit(double su, double cu, double p, double z, const InverseTerms& terms) {
    const double scale = 1.0 / std::sqrt(su * su + cu * cu);
    const double sn = su * scale;
    const double cn = cu * scale;
    return {sn, cn, 1.0, z + terms.ep2B * sn * sn * sn, p - terms.e2A * cn * cn * cn};
  }
  // The same ratio num / den without the division: both times r^3. Magnitudes grow to the
  // point's distance to the fourth power, so only for points within 1e30 m.
  static BowringStep Scaled(double su, double cu, double p, double z, const InverseTerms& terms) {
    const double r2 = su * su + cu * cu;
    const double r3 = r2 * std::sqrt(r2);
    return {su, cu, r2, z * r3 + terms.ep2B * su * su * su, p * r3 - terms.e2A * cu * cu * cu};
  }
  double NextSu(const InverseTerms& terms) const { return terms.bOverA * num; }
  double NextCu() const { return den; }
  // Whether the next u lies less than kBowringSettled from this one (the sine of the move,
  // squared, against the bound, without a root).
  bool Settled(const InverseTerms& terms) const {
    const double su = NextSu(terms);
    const double cross = su * c - den * s;
    return !(cross * cross > kBowringSettled * kBowringSettled * (su * su + den * den) * r2);
  }
};

// Bowring's steps, for a point off the axis and the equatorial plane, at p from the axis:
// two always, more only while a step still moves u (very flat ellipsoids).
Latitude BowringLatitude(double p, double z, const InverseTerms& terms) {
  BowringStep step = BowringStep::Unit(z, terms.bOverA * p, p, z, terms);  // tan u = AZ / (Bp)
  step = BowringStep::Scaled(step.NextSu(terms), step.NextCu(), p, z, terms);
  for (int more = 2; more < kMaxBowringSteps && !step.Settled(terms); ++more) {
    step = BowringStep::Unit(step.NextSu(terms), step.NextCu(), p, z, terms);
  }
  const double scale = 1.0 / std::sqrt(step.num * step.num + step.den * step.den);
  // den > 0 but for points deep inside; there atan2 keeps the quadrant.
  const double phi = step.den > 0.0 ? std::atan(step.num / step.den)
                                    : std::atan2(step.num, step.den);
  // The height takes sin and cos as a pair on the unit circle: a common error in their scale
  // goes into it times the distance from the centre (a last bit off is 4 nm at 10 000 km up),
  // so one Newton step takes the pair's length back to 1 to rounding.
  const double sinPhi = step.num * scale;
  const double cosPhi = step.den * scale;
  const double unit = 1.5 - 0.5 * (sinPhi * sinPhi + cosPhi * cosPhi);
  return {phi, sinPhi * unit, cosPhi * unit};
}

// The historic iteration, with the polar axis and the equatorial plane taken first.
Latitude IteratedLatitude(double p, double z, double a, double e2) {
  double phi = 0.0;
  if (z == 0.0) {
    phi = 0.0;  // the equator's normal is the only one through the point; also the centre
  } else if (p < kAxisDistance) {
    phi = std::copysign(std::numbers::pi / 2.0, z);
  } else {
    const double q = z / p;
    phi = kStartLatitude;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
      const double previous = phi;
      const double sinPrev = std::sin(previous);
      const double nRadius = a / std::sqrt(1.0 - e2 * sinPrev * sinPrev);
      phi = std::atan(q / (1.0 - e2 * nRadius * std::cos(previous) / p));
      if (!(std::fabs(phi - previous) >= kTolerance)) break;
    }
  }
  return {phi, std::sin(phi), std::cos(phi)};
}

}  // namespace

Cartesian GeoToCartesian(GeoRadians position, Ellipsoid ellipsoid) {
  const double lon = position.lon.value;
  const double lat = position.lat.value;
  const double height = position.height;
  const Ellipsoid axes = ResolveEllipsoid(ellipsoid);
  if (!IsUsableEllipsoid(axes) || !IsFinite(lon, lat, height)) return {kNaN, kNaN, kNaN};
  const double a = axes.a;
  const double b = axes.b;
  const double ecc2 = (a * a - b * b) / (a * a);
  const double sinPhi = std::sin(lat);
  const double cosPhi = std::cos(lat);
  const double nRadius = a / std::sqrt(1.0 - ecc2 * sinPhi * sinPhi);
  return {(nRadius + height) * cosPhi * std::cos(lon), (nRadius + height) * cosPhi * std::sin(lon),
          ((1.0 - ecc2) * nRadius + height) * sinPhi};
}

GeoRadians CartesianToGeo(Cartesian xyz, Ellipsoid ellipsoid) {
  const Ellipsoid axes = ResolveEllipsoid(ellipsoid);
  if (!IsUsableEllipsoid(axes) || !IsFinite(xyz.x, xyz.y, xyz.z)) {
    return {LatitudeRadians(kNaN), LongitudeRadians(kNaN), kNaN};
  }
  // The settings' axes are nearly always Bessel's.
  static constexpr InverseTerms kBesselTerms(BesselEllipsoid);
  const bool bessel = axes.a == BesselEllipsoid.a && axes.b == BesselEllipsoid.b;
  const InverseTerms terms = bessel ? kBesselTerms : InverseTerms(axes);

  const double p2 = xyz.x * xyz.x + xyz.y * xyz.y;
  const double r2 = p2 + xyz.z * xyz.z;
  const double inner = kBowringInnerRadius * axes.a;
  const bool bowring = xyz.z != 0.0 && p2 >= kAxisDistance * kAxisDistance && r2 >= inner * inner &&
                       r2 <= kBowringOuterSquare;
  const double p = bowring ? std::sqrt(p2) : std::hypot(xyz.x, xyz.y);
  const Latitude lat = bowring ? BowringLatitude(p, xyz.z, terms)
                               : IteratedLatitude(p, xyz.z, axes.a, terms.e2);

  const double lon = (p == 0.0) ? 0.0 : std::atan2(xyz.y, xyz.x);
  const double height = p * lat.cosPhi + xyz.z * lat.sinPhi -
                        axes.a * std::sqrt(1.0 - terms.e2 * lat.sinPhi * lat.sinPhi);
  return {LatitudeRadians(lat.phi), LongitudeRadians(lon), height};
}

}  // namespace vermatik
