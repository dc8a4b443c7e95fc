/*
 * Converts between degrees and zoned metre coordinates by handing one of two shared GRS80
 * projections, picked by hemisphere, the zone's central meridian.
 */
#include "geodesy/utm.h"

#include <cmath>
#include <limits>

namespace vermatik {
namespace {

constexpr double kScale = 0.9996;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Both are built on the first call and then reused; they differ only in false northing, so one
// pair serves all 60 zones.
const TransverseMercator& Projection(bool south) {
  static const TransverseMercator north =
      MakeTransverseMercator(Grs80Ellipsoid, kScale, kUtmFalseEasting, 0.0);
  static const TransverseMercator southern =
      MakeTransverseMercator(Grs80Ellipsoid, kScale, kUtmFalseEasting, kUtmSouthFalseNorthing);
  return south ? southern : north;
}

}  // namespace

UtmCoordinates LatLonToUtm(GeoDegrees position, int zone) {
  // A NaN latitude compares false and so counts as north.
  const bool south = position.lat.value < 0.0;
  if (zone < 1 || zone > kUtmZones) return {zone, south, kNaN, kNaN};
  const GridMetres grid =
      TransverseMercatorForward(Projection(south), position, UtmCentralMeridian(zone));
  return {zone, south, grid.easting, grid.northing};
}

GeoDegrees UtmToLatLon(const UtmCoordinates& utm) {
  if (utm.zone < 1 || utm.zone > kUtmZones) {
    return {LatitudeDegrees(kNaN), LongitudeDegrees(kNaN)};
  }
  // The flag alone decides the hemisphere: northing 10000000 is the equator with south set.
  return TransverseMercatorInverse(Projection(utm.south), {utm.easting, utm.northing},
                                   UtmCentralMeridian(utm.zone));
}

}  // namespace vermatik
