#pragma once

// The exact transverse Mercator on any ellipsoid, with its scale on the central meridian and
// its false origin: Krueger's series in the third flattening to order six, as Karney gives it
// (the method behind PROJ's exact tmerc). The command-line converter projects its UTM and its
// Gauss-Krueger with it.
//
// Why two Gauss-Krueger projections exist: the main window and the batch file run
// (gauss_krueger.h) keep the program's own series, whose digits their users see and which
// holds to 0.05 mm within 1.5 degrees of the central meridian only, from 40 degrees of
// latitude on (0.07 mm nearer the equator; 0.7 mm at 3 degrees, centimetres beyond; that
// header gives the figures). This one holds to a few nanometres as far out as anyone
// projects: within 0.00001 mm (4 nm) of PROJ's exact tmerc up to 7 degrees from the central
// meridian over every latitude, on Bessel, GRS80 and International 1924 (measured in
// transverse_mercator_test); the order-six series' own error stays below a micrometre within
// 3900 km of the central meridian. Where a projection is meant to be
// used is its caller's business (the converter states its strips' and zones' domains).

#include "geodesy/ellipsoid.h"
#include "geodesy/position.h"

namespace vermatik {

struct GridMetres {
  double easting = 0.0;   // false easting included
  double northing = 0.0;  // false northing included
};

// One ellipsoid's series and the projection's constants, computed once.
struct TransverseMercator {
  double e = 0.0;             // first eccentricity
  double e2m = 0.0;           // 1 - e^2
  double scaledRadius = 0.0;  // scale times the rectifying radius
  double alpha[6] = {};       // forward series
  double beta[6] = {};        // inverse series
  double falseEasting = 0.0;
  double falseNorthing = 0.0;
};

// For axes failing IsUsableEllipsoid (a zero axis is not resolved here) or a scale that is not
// positive and finite the projection gives NaN everywhere.
TransverseMercator MakeTransverseMercator(Ellipsoid ellipsoid, double scale, double falseEasting,
                                          double falseNorthing);

// lat within +-90 (the poles included), any finite longitude; the central meridian in degrees.
// NaN in both results otherwise.
GridMetres TransverseMercatorForward(const TransverseMercator& tm, GeoDegrees position,
                                     double centralMeridian);

// The inverse; the longitude is the central meridian plus the point's difference from it
// (not reduced), the height 0. NaN for non-finite input or a northing more than a metre beyond
// the quarter meridian; up to a metre beyond (a written pole, rounded) it is taken as on it.
GeoDegrees TransverseMercatorInverse(const TransverseMercator& tm, GridMetres grid,
                                     double centralMeridian);

}  // namespace vermatik
