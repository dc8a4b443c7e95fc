#pragma once

// A geographic position in one shape everywhere: latitude first, then longitude, the height
// beside them; in degrees (GeoDegrees) or in radians (GeoRadians). Each angle is a type of its
// own that knows what it measures and in which unit, so that a latitude given for a longitude,
// degrees for radians or a bare number for either does not compile. The number is taken out by
// name (.value), and the formulas compute on it as on any double, so no result changes.

namespace vermatik {

template <class Measure>
struct Angle {
  double value = 0.0;
  constexpr Angle() = default;
  constexpr explicit Angle(double v) : value(v) {}
};

using LatitudeDegrees = Angle<struct LatitudeDegreesMeasure>;    // north positive
using LongitudeDegrees = Angle<struct LongitudeDegreesMeasure>;  // east positive
using LatitudeRadians = Angle<struct LatitudeRadiansMeasure>;
using LongitudeRadians = Angle<struct LongitudeRadiansMeasure>;

struct GeoDegrees {
  LatitudeDegrees lat;
  LongitudeDegrees lon;
  double height = 0.0;  // metres above the ellipsoid (or as the caller's system has it)
};

struct GeoRadians {
  LatitudeRadians lat;
  LongitudeRadians lon;
  double height = 0.0;  // metres above the ellipsoid
};

// Each angle by DegToRad, the height as it is.
GeoRadians ToRadians(GeoDegrees p);

// Each angle by RadToDegMod360 (below one turn, sign kept), the height as it is: the way the
// windows and the GPS chain come back from CartesianToGeo.
GeoDegrees ToDegrees(GeoRadians p);

}  // namespace vermatik
