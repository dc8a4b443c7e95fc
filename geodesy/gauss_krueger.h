#pragma once

#include "geodesy/ellipsoid.h"
#include "geodesy/position.h"

namespace vermatik {

// Gauss-Krueger grid coordinates in metres: Rechtswert carries the strip number k in its
// millions plus a false easting of 500 000 m (k * 1e6 + 500000 + y, y the distance east of
// the central meridian 3k degrees); Hochwert is the northing from the equator, negative south
// of it, with no false northing.
struct GaussKrueger {
  double Rechtswert = 0.0;
  double Hochwert = 0.0;
};

// The strip number's place in a Rechtswert, and the false easting of its central meridian.
// The command-line converter writes a UTM zone into an easting's millions the same way.
inline constexpr double kStripMillion = 1000000.0;
inline constexpr double kGaussKruegerFalseEasting = 500000.0;

// The window's and the batch run's own series, whose digits their users see; the command-line
// converter projects with the exact transverse Mercator instead (transverse_mercator.h says
// why two exist and how far each holds).
//
// Forward transverse Mercator (scale 1 on the central meridian) into 3-degree strips.
// position: radians, east and north positive. The strip is the nearest central meridian to
// 180 * lon / pi (an exact half going to the even strip); nachbarstreifen takes the strip next
// to it on the point's side, the eastern one for a point on the central meridian (within 3e-12
// degrees of it, NeighbourStep in zones.h, so that DegToRad of any central meridian counts as
// on it).
// Within +-1.5 degrees of the central meridian it agrees with an exact transverse Mercator to
// 0.02 mm in the Rechtswert and 0.05 mm in the Hochwert from 40 degrees of latitude on (0.07 mm
// in the Rechtswert nearer the equator); at 3 degrees, a neighbouring strip's edge, to 0.7 mm
// from 40 degrees on (2.6 mm nearer the equator). The series degrades further out and is not
// meant for more than a few degrees. A zero axis selects BesselEllipsoid; kilometres are the
// caller's business. At lat = +-pi/2 every meridian meets: Rechtswert is k * 1e6 + 500000 and
// Hochwert the series' own quarter meridian, 4 micrometres beyond QuarterMeridian
// (geodesy/meridian_arc.h). NaN in both results for |lat| > pi/2, non-finite input, longitudes
// whose strip number leaves the int32 range, or axes failing IsUsableEllipsoid. The height is
// not used.
GaussKrueger GeoToGaussKrueger(GeoRadians position, Ellipsoid ellipsoid, bool nachbarstreifen);

// Inverse projection: grid metres to latitude and longitude in degrees (not radians, unlike
// the forward), the height 0. The strip is floor(rechtswert / 1e6), which for positive values
// is the integer part and for negative ones recovers the strips west of 1.5 W that the forward
// gives.
// Within +-1.5 degrees of a central meridian it agrees with an exact inverse transverse
// Mercator to better than 0.1 mm (0.0001 mm seen from the equator to 80 N), so that it
// reproduces the forward input to the forward's own 0.1 mm (about 1e-9 degrees); the series
// degrades further out. A zero axis selects BesselEllipsoid.
// NaN in both results for a Hochwert more than a millimetre beyond QuarterMeridian (a
// footpoint past the pole; up to a millimetre beyond counts as the pole),
// a latitude that would come out beyond +-90, non-finite input, a strip number beyond the
// int32 range, or axes failing IsUsableEllipsoid.
GeoDegrees GaussKruegerToGeo(double rechtswert, double hochwert, Ellipsoid ellipsoid);

// sin x / cos x, with sin x / 1e-37 where the cosine is exactly zero.
double Tangent(double x);

}  // namespace vermatik
