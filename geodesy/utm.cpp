/*
 * Converts between geographic positions and UTM by choosing one of four prepared projections, by
 * datum and hemisphere, and running the transverse Mercator about the zone's central meridian.
 */
#include "geodesy/utm.h"

#include <cmath>
#include <limits>

namespace vermatik {
namespace {

constexpr double kScale = 0.9996;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Both datums' series are computed on the first call and kept, so the returned reference stays
// valid; index 1 differs from 0 only in its false northing.
const TransverseMercator& Projection(bool south, UtmDatum datum) {
  static const TransverseMercator grs80[2] = {
      MakeTransverseMercator(Grs80Ellipsoid, kScale, kUtmFalseEasting, 0.0),
      MakeTransverseMercator(Grs80Ellipsoid, kScale, kUtmFalseEasting, kUtmSouthFalseNorthing)};
  static const TransverseMercator wgs84[2] = {
      MakeTransverseMercator(Wgs84DefinedEllipsoid, kScale, kUtmFalseEasting, 0.0),
      MakeTransverseMercator(Wgs84DefinedEllipsoid, kScale, kUtmFalseEasting,
                             kUtmSouthFalseNorthing)};
  return (datum == UtmDatum::Wgs84 ? wgs84 : grs80)[south ? 1 : 0];
}

}  // namespace

UtmCoordinates LatLonToUtm(GeoDegrees position, int zone, UtmDatum datum) {
  const bool south = position.lat.value < 0.0;
  if (zone < 1 || zone > kUtmZones) return {zone, south, kNaN, kNaN};
  // The zone is used as given, even for a position outside it: 10 E in zone 31 is projected 7
  // degrees from meridian 3.
  const GridMetres grid =
      TransverseMercatorForward(Projection(south, datum), position, UtmCentralMeridian(zone));
  return {zone, south, grid.easting, grid.northing};
}

GeoDegrees UtmToLatLon(const UtmCoordinates& utm, UtmDatum datum) {
  if (utm.zone < 1 || utm.zone > kUtmZones) {
    return {LatitudeDegrees(kNaN), LongitudeDegrees(kNaN)};
  }
  // The flag decides the hemisphere, not the northing: 4 000 000 m with south set lies 6 000 000
  // grid metres below the equator.
  return TransverseMercatorInverse(Projection(utm.south, datum), {utm.easting, utm.northing},
                                   UtmCentralMeridian(utm.zone));
}

}  // namespace vermatik
