#pragma once

// ETRS89 UTM coordinates: the exact transverse Mercator on GRS80 in 6-degree zones, scale
// 0.9996 on the central meridian, false easting 500 000 m, no false northing (the northern
// zones of EPSG:25801..25860; south of the equator the northing is negative).

namespace vermatik {

struct UtmCoordinates {
  int zone = 0;          // 1..60, central meridian 6 * zone - 183 degrees
  double easting = 0.0;  // metres, false easting included
  double northing = 0.0;
};

struct LatLon {
  double lat = 0.0;  // degrees, north positive
  double lon = 0.0;  // degrees, east positive
};

// The zone of a longitude in degrees: 6-degree zones from 180 W, a boundary belonging to the
// zone east of it (6 E is zone 32, 12 E zone 33); the Norway and Svalbard exceptions are not
// applied. 0 for a non-finite longitude.
int UtmZoneOf(double lon);

// Krueger's series in the third flattening to order six (the method behind PROJ's exact
// tmerc): within the zone and several degrees beyond it the error is below a micrometre.
// lat within +-90, zone 1..60; NaN results otherwise.
UtmCoordinates LatLonToUtm(double lat, double lon, int zone);

// The inverse, same accuracy; the latitude from the conformal one by Newton's method.
LatLon UtmToLatLon(int zone, double easting, double northing);

}  // namespace vermatik
