#pragma once

// The GPS-to-Bessel datum shift: geocentric coordinates on the GPS datum (WGS84, here the same
// as ETRS89 to well below a metre) to the Bessel datum of the German Gauss-Krueger system
// (DHDN), by a seven-parameter similarity transformation with fixed parameters.
//
// Form and sign convention. Small-angle rotation matrix (not orthonormalised); the scale s
// multiplies the rotated vector before the translation T is added:
//   X' = s (    X - rz Y - ry Z) + tX
//   Y' = s ( rz X +    Y + rx Z) + tY
//   Z' = s ( ry X - rx Y +    Z) + tZ
// with rx = 0.524", ry = 0.155", rz = 2.822", s = 1 - 8.78e-6, T = (-585.7, -87.0, -409.2) m.
// The signs follow neither usual convention as the constants stand: +rz together with -rx and
// -ry. In the position-vector convention (EPSG method 9606, PROJ's +convention=position_vector)
// the rotations are (-0.524", -0.155", +2.822"); in the coordinate-frame convention (EPSG 9607)
// (+0.524", +0.155", -2.822"). PROJ's
//   +proj=helmert +x=-585.7 +y=-87 +z=-409.2 +rx=-0.524 +ry=-0.155 +rz=2.822 +s=-8.78
//   +convention=position_vector
// gives the same coordinates to the micrometre.
//
// Provenance. These are the program's historic constants; the code keeps no record of where
// they were taken from. They are a single mean parameter set for the whole of Germany, of the
// size of the published DHDN-to-WGS84 mean sets, applied the other way (hence the negative
// translation): no regional sets, no grid.
//
// Accuracy. Against the official grid transformation BeTA2007 (ETRS89 to DHDN, proj-data's
// BETA2007.gsb through PROJ), on a 0.1-degree lattice over Germany's bounding box (5.8..15.1 E,
// 47.2..55.1 N, 7440 positions within the grid, height 0), the Bessel positions differ by a
// median of 1.12 m, 2.44 m at the 95th percentile and at most 4.40 m (at the box's south-west
// corner, outside Germany). Measured by bench/datum_shift_accuracy.sh. Metre-level, then: good
// for a map or a hike, not for survey work, which takes BeTA2007 itself.

#include "geodesy/cartesian.h"

namespace vermatik {

// GPS (WGS84) to Bessel as above. There is no setting: the parameters are fixed. Plain
// arithmetic: non-finite input gives non-finite output.
Cartesian GpsToBessel(Cartesian gps);

// The exact inverse of GpsToBessel: GpsToBessel(BesselToGps(p)) gives p back to rounding
// (a few nanometres on the earth's surface). It solves the three equations above (the inverse
// of the matrix, not its transpose, which would be off by the squares of the rotations, about
// a millimetre).
Cartesian BesselToGps(Cartesian bessel);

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

}  // namespace vermatik
