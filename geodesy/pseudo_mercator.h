#pragma once

// The web maps' Pseudo-Mercator (EPSG:3857): WGS 84 latitude and longitude projected as if
// on a sphere of WGS 84's semi-major axis, x = a * lon, y = a * asinh(tan lat), in metres
// (the formulas of EPSG's method 1024 and PROJ's spherical merc). Not conformal on the
// ellipsoid; EPSG uses it within 85.06 degrees of the equator.

#include "geodesy/position.h"
#include "geodesy/transverse_mercator.h"

namespace vermatik {

inline constexpr double kPseudoMercatorRadius = 6378137.0;

// lat within the open interval (-90, 90), any finite longitude (taken as it is, not
// reduced); NaN results otherwise.
GridMetres PseudoMercatorForward(GeoDegrees position);

// The inverse, for finite values: latitude within [-90, 90] (90 for a y beyond a double's
// reach), longitude x / a in degrees, not reduced; the height 0. NaN for non-finite input.
GeoDegrees PseudoMercatorInverse(GridMetres grid);

}  // namespace vermatik
