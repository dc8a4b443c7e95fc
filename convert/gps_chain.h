#pragma once

// The two steps every geographic conversion of the main window shares, as the window takes
// them: a GPS (WGS84) position brought onto the Bessel datum, and the projection of a Bessel
// position given in degrees into the Gauss-Krueger grid. Whoever converts as the window does
// (the batch run, the command-line converter) calls these.

#include "geodesy/cartesian.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/gauss_krueger.h"

namespace vermatik {

// A geographic position in degrees (east and north positive) with its height in metres.
struct GeoPosition {
  double Laenge = 0.0;
  double Breite = 0.0;
  double Hoehe = 0.0;
};

// A position on the Bessel datum with its geocentric coordinates there.
struct BesselPosition {
  GeoPosition geo;
  Cartesian xyz;
};

// WGS84 geographic to Bessel geographic: to cartesian on Wgs84Ellipsoid, GpsToBessel, back to
// geographic on bessel, the angles reduced by RadToDegMod360. xyz holds the shifted cartesian
// coordinates. Non-finite input gives non-finite output.
BesselPosition GpsToBesselGeographic(GeoPosition gps, Ellipsoid bessel);

// Gauss-Krueger grid metres of a Bessel position in degrees: GeoToGaussKrueger of
// DegToRad(breite), DegToRad(laenge).
GaussKrueger ProjectDegrees(double breite, double laenge, Ellipsoid bessel, bool nachbarstreifen);

}  // namespace vermatik
