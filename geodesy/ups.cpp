#include "geodesy/ups.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "geodesy/ellipsoid.h"

namespace vermatik {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kScale = 0.994;

struct Constants {
  double e = 0.0;     // first eccentricity
  double rho1 = 0.0;  // rho per unit of t: 2 a k0 / sqrt((1+e)^(1+e) (1-e)^(1-e))
};

const Constants& Wgs84() {
  static const Constants c = [] {
    const Ellipsoid& w = Wgs84DefinedEllipsoid;
    Constants k;
    k.e = std::sqrt(1.0 - (w.b / w.a) * (w.b / w.a));
    k.rho1 = 2.0 * w.a * kScale /
             std::sqrt(std::pow(1.0 + k.e, 1.0 + k.e) * std::pow(1.0 - k.e, 1.0 - k.e));
    return k;
  }();
  return c;
}

// Snyder's t of a latitude towards the pole: tan(pi/4 - lat/2) over the conformal factor.
double TowardsPole(double lat, double e) {
  const double s = e * std::sin(lat);
  return std::tan(std::numbers::pi / 4.0 - lat / 2.0) * std::pow((1.0 + s) / (1.0 - s), e / 2.0);
}

}  // namespace

GridMetres LatLonToUps(GeoDegrees position, bool north) {
  const double lat = position.lat.value;
  const double lon = position.lon.value;
  if (!(std::fabs(lat) <= 90.0) || !std::isfinite(lon)) return {kNaN, kNaN};
  const Constants& k = Wgs84();
  const double rho = k.rho1 * TowardsPole((north ? lat : -lat) * kDegree, k.e);
  const double l = lon * kDegree;
  return {kUpsFalseOrigin + rho * std::sin(l),
          kUpsFalseOrigin + (north ? -1.0 : 1.0) * rho * std::cos(l)};
}

GeoDegrees UpsToLatLon(GridMetres grid, bool north) {
  const double x = grid.easting - kUpsFalseOrigin;
  const double y = grid.northing - kUpsFalseOrigin;
  if (!std::isfinite(x) || !std::isfinite(y))
    return {LatitudeDegrees(kNaN), LongitudeDegrees(kNaN)};
  const Constants& k = Wgs84();
  const double t = std::hypot(x, y) / k.rho1;
  // Snyder's 7-9 by fixed-point iteration: each pass gains a factor of e^2 (about 150), so
  // eight passes reach the double's precision from the sphere's value; the pass limit holds
  // should a NaN or a far point keep the test from ever passing.
  constexpr int kPassLimit = 12;
  constexpr double kTolerance = 1e-15;  // radians
  double lat = std::numbers::pi / 2.0 - 2.0 * std::atan(t);
  for (int pass = 0; pass < kPassLimit; ++pass) {
    const double s = k.e * std::sin(lat);
    const double next = std::numbers::pi / 2.0 -
                        2.0 * std::atan(t * std::pow((1.0 - s) / (1.0 + s), k.e / 2.0));
    const double change = next - lat;
    lat = next;
    if (!(std::fabs(change) >= kTolerance)) break;  // NaN stops too
  }
  const double lon = (x == 0.0 && y == 0.0) ? 0.0 : std::atan2(x, north ? -y : y) / kDegree;
  return {LatitudeDegrees((north ? lat : -lat) / kDegree), LongitudeDegrees(lon)};
}

}  // namespace vermatik
