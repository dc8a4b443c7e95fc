#pragma once

// The steps every geographic conversion of the main window shares, as the window takes them:
// a GPS (WGS84) position brought onto the Bessel datum (by the seven parameters, whose
// geographic forms are geodesy/datum_shift.h's, or by the grid), and the projection of a
// Bessel position given in degrees into the Gauss-Krueger grid. Whoever converts as the window
// does (the batch run, the command-line converter) calls these.

#include <optional>

#include "geodesy/cartesian.h"
#include "geodesy/datum_shift.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/gauss_krueger.h"
#include "geodesy/position.h"

namespace vermatik {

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
