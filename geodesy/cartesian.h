#pragma once

#include "geodesy/ellipsoid.h"
#include "geodesy/position.h"

namespace vermatik {

// Geocentric cartesian coordinates, metres: X toward 0 E on the equator, Y toward 90 E, Z
// toward the north pole.
struct Cartesian {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// Geographic (radians, east and north positive, latitude first; the height in metres above the
// ellipsoid) to geocentric on the given ellipsoid; exact to rounding. Latitudes beyond +-pi/2
// continue over the pole (they are not refused). A zero axis selects BesselEllipsoid; NaN in
// all three results for non-finite input or axes failing IsUsableEllipsoid.
Cartesian GeoToCartesian(GeoRadians position, Ellipsoid ellipsoid);

// Geocentric to geographic on the given ellipsoid, by Bowring's formula in two steps from half
// the equatorial radius out to 1e30 m (deeper inside and further out by fixed-point iteration
// on the latitude); a round trip with GeoToCartesian agrees to 1e-13 degrees and 1e-8 m for
// heights from -1000 km to +10 000 km. Lon is the full-circle arctangent, -pi..pi. On the
// polar axis (closer than a nanometre to it) Lat is +-pi/2 by the sign of Z, Lon 0 where
// X = Y = 0, and Height |Z| - B; in the equatorial plane Lat is 0, so the centre of the earth
// gives (0, 0, -A). Within about 43 km of the centre a point has several ellipsoid normals and
// the result, though finite, has no geodetic meaning. A zero axis selects BesselEllipsoid; NaN
// in all three results for non-finite input or axes failing IsUsableEllipsoid.
GeoRadians CartesianToGeo(Cartesian xyz, Ellipsoid ellipsoid);

}  // namespace vermatik
