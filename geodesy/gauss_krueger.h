#pragma once

#include "geodesy/ellipsoid.h"

namespace vermatik {

// Gauss-Krueger grid coordinates in metres: Rechtswert carries the strip number in its
// millions plus a false easting of 500 000 m; Hochwert is the northing from the equator.
struct GaussKrueger {
  double Rechtswert = 0.0;
  double Hochwert = 0.0;
};

struct GeoDegrees {
  double Lat = 0.0;  // degrees, north positive
  double Lon = 0.0;  // degrees, east positive
};

// Forward projection of a latitude and longitude in radians into 3-degree strips. A zero axis
// selects BesselEllipsoid. nachbarstreifen takes the strip next to the nearest one on the
// point's side. Within +-1.5 degrees of the central meridian it agrees with an exact
// transverse Mercator to better than 0.1 mm.
GaussKrueger GeoToGaussKrueger(double lat, double lon, Ellipsoid ellipsoid, bool nachbarstreifen);

// Inverse projection: grid metres to latitude and longitude in degrees. A zero axis selects
// BesselEllipsoid. Within +-1.5 degrees of a central meridian and 80 S..80 N it reproduces
// the forward input to 1e-8 degrees in latitude and 2e-7 in longitude.
GeoDegrees GaussKruegerToGeo(double rechtswert, double hochwert, Ellipsoid ellipsoid);

// Complete elliptic integral of the second kind for eccentricity e, as a series to e^6.
double EllipticE(double e);

// sin x / cos x, with sin x / 1e-37 where the cosine is exactly zero.
double Tangent(double x);

}  // namespace vermatik
