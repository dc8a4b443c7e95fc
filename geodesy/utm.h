#pragma once

// UTM coordinates: the exact transverse Mercator (transverse_mercator.h) in 6-degree zones,
// scale 0.9996 on the central meridian, false easting 500 000 m, false northing 0 in the
// northern hemisphere and 10 000 000 m in the southern; on GRS80 for ETRS89 (EPSG:25801..25860
// and their southern counterparts) or on WGS 84 (EPSG:32601..32760, MGRS), which differ by
// up to 0.3 mm.

#include "geodesy/transverse_mercator.h"
#include "geodesy/zones.h"

namespace vermatik {

struct UtmCoordinates {
  int zone = 0;          // 1..60, central meridian 6 * zone - 183 degrees
  bool south = false;    // the southern hemisphere's false northing is in the northing
  double easting = 0.0;  // metres, false easting included
  double northing = 0.0;
};

inline constexpr double kUtmFalseEasting = 500000.0;
inline constexpr double kUtmSouthFalseNorthing = 10000000.0;

// The central meridian of a zone in degrees.
constexpr double UtmCentralMeridian(int zone) { return 6.0 * zone - 183.0; }

// The ellipsoid a UTM grid is drawn on.
enum class UtmDatum {
  Etrs89,  // GRS80
  Wgs84,   // WGS 84 as defined
};

// The hemisphere by the latitude's sign (0 and -0 are north). lat within +-90, zone 1..60;
// NaN results otherwise.
UtmCoordinates LatLonToUtm(GeoDegrees position, int zone, UtmDatum datum = UtmDatum::Etrs89);

// The inverse; the longitude is the central meridian plus the difference (not reduced), the
// height 0. NaN for a zone outside 1..60 or non-finite input.
GeoDegrees UtmToLatLon(const UtmCoordinates& utm, UtmDatum datum = UtmDatum::Etrs89);

}  // namespace vermatik
