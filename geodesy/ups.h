#pragma once

// Universal Polar Stereographic on WGS 84 as defined, as MGRS takes it beyond its UTM bands
// (north of 84 N, south of 80 S): the polar stereographic projection (Snyder, "Map
// Projections: A Working Manual", 1987, equations 15-9, 21-33, 7-9) with scale 0.994 at the
// pole, false easting and false northing 2 000 000 m; the grid's y axis points from the pole
// along the meridian 180 (north) or 0 (south). Positions are latitude first, in degrees.

#include "geodesy/position.h"
#include "geodesy/transverse_mercator.h"

namespace vermatik {

inline constexpr double kUpsFalseOrigin = 2000000.0;

// lat within [-90, 90] (the hemisphere by the latitude's sign, 0 north), any finite longitude;
// NaN results otherwise. Holds on all of a hemisphere, meant for the polar caps.
GridMetres LatLonToUps(GeoDegrees position, bool north);

// The inverse for finite values; the longitude in [-180, 180], 0 at the pole; the height 0.
// NaN for non-finite input.
GeoDegrees UpsToLatLon(GridMetres grid, bool north);

}  // namespace vermatik
