#pragma once

#include "geodesy/ellipsoid.h"

namespace vermatik {

// Geocentric cartesian coordinates, metres.
struct Cartesian {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
};

// A geographic position in radians with an ellipsoidal height in metres.
struct GeoRadians {
  double Lon = 0.0;
  double Lat = 0.0;
  double Height = 0.0;
};

// Geographic (radians, height in metres) to geocentric X/Y/Z on the given ellipsoid.
Cartesian GeoToCartesian(double lon, double lat, double height, Ellipsoid ellipsoid);

// Geocentric X/Y/Z to geographic radians and height on the given ellipsoid; longitude in
// -pi..pi from the full-circle arctangent.
GeoRadians CartesianToGeo(Cartesian xyz, Ellipsoid ellipsoid);

// Seven-parameter shift of geocentric coordinates from the GPS (WGS84) datum to the Bessel
// datum of the Gauss-Krueger system. There is no shift the other way.
Cartesian GpsToBessel(Cartesian gps);

}  // namespace vermatik
