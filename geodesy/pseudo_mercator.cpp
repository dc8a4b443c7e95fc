/*
 * Converts between degrees and spherical Mercator metres in closed form, each direction undoing
 * the other and answering unusable input with NaN pairs.
 */
#include "geodesy/pseudo_mercator.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace vermatik {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

GridMetres PseudoMercatorForward(GeoDegrees position) {
  const double lat = position.lat.value;
  const double lon = position.lon.value;
  // The negated comparison also catches NaN. At 90 degrees the rounded tangent is finite, about
  // 1.6e16, and would give a meaningless northing near 242,500 km.
  if (!(std::fabs(lat) < 90.0) || !std::isfinite(lon)) return {kNaN, kNaN};
  return {kPseudoMercatorRadius * lon * kDegree,
          kPseudoMercatorRadius * std::asinh(std::tan(lat * kDegree))};
}

GeoDegrees PseudoMercatorInverse(GridMetres grid) {
  // Without this test an infinite northing would pass as a pole.
  if (!std::isfinite(grid.easting) || !std::isfinite(grid.northing)) {
    return {LatitudeDegrees(kNaN), LongitudeDegrees(kNaN)};
  }
  // sinh overflows to infinity beyond 710 radii: atan gives the pole.
  const double lat = std::atan(std::sinh(grid.northing / kPseudoMercatorRadius)) / kDegree;
  return {LatitudeDegrees(lat), LongitudeDegrees(grid.easting / kPseudoMercatorRadius / kDegree)};
}

}  // namespace vermatik
