#pragma once

// The two steps every geographic conversion of the main window shares, as the window takes
// them: a GPS (WGS84) position brought onto the Bessel datum, and the projection of a Bessel
// position given in degrees into the Gauss-Krueger grid. Whoever converts as the window does
// (the batch run, the command-line converter) calls these.

#include <optional>

#include "geodesy/cartesian.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/gauss_krueger.h"
#include "geodesy/position.h"

namespace vermatik {

// A position on the Bessel datum with its geocentric coordinates there.
struct BesselPosition {
  GeoDegrees geo;
  Cartesian xyz;
};

// WGS84 geographic to Bessel geographic: to cartesian on Wgs84Ellipsoid, GpsToBessel, back to
// geographic on bessel, the angles reduced by RadToDegMod360. xyz holds the shifted cartesian
// coordinates. Non-finite input gives non-finite output.
BesselPosition GpsToBesselGeographic(GeoDegrees gps, Ellipsoid bessel);

// Bessel geographic to WGS84 geographic through the seven parameters, for a height that is
// the user's own and so the same on both sides: the Bessel height is chosen so that the GPS
// height comes out as the height given, which makes this the exact inverse of
// GpsToBesselGeographic (to rounding). The result's height is the one given.
GeoDegrees BesselToGpsGeographic(GeoDegrees bessel, Ellipsoid besselAxes);

class Beta2007Grid;

// WGS84 / ETRS89 geographic to Bessel through the official grid BeTA2007: the latitude and
// longitude shifted by the grid, the ellipsoidal height by the seven parameters (the grid is
// horizontal only), xyz computed on bessel from them. Nothing for a position outside the grid.
std::optional<BesselPosition> GpsToBesselOnGrid(GeoDegrees gps, Ellipsoid bessel,
                                                const Beta2007Grid& grid);

// The grid for the window's conversions, opened at the first call and kept for the run: the
// NTv2 file the settings' GpsGrid names (a relative name from the current directory, the letter
// case of its last part as other file names find it), or without one BETA2007.gsb, found as
// PROJ finds it; nullptr when it cannot be read, which the window says in its box.
const Beta2007Grid* WindowGrid();

// Gauss-Krueger grid metres of a Bessel position in degrees: GeoToGaussKrueger of its
// ToRadians.
GaussKrueger ProjectDegrees(GeoDegrees position, Ellipsoid bessel, bool nachbarstreifen);

}  // namespace vermatik
