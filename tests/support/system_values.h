#pragma once

// A converter line's values in each of the converter's forms, as a test states them.

#include "converter/system_conversion.h"

namespace vermatik {

inline SystemValues DegreesLine(double lat, double lon, double height = 0.0,
                                bool hasHeight = false) {
  SystemValues v;
  v.lat = LatitudeDegrees(lat);
  v.lon = LongitudeDegrees(lon);
  v.height = height;
  v.hasHeight = hasHeight;
  return v;
}

inline SystemValues GridLine(double easting, double northing, double height = 0.0,
                             bool hasHeight = false, int zone = 0) {
  SystemValues v;
  v.grid = {easting, northing};
  v.height = height;
  v.hasHeight = hasHeight;
  v.zone = zone;
  return v;
}

inline SystemValues CartesianLine(double x, double y, double z) {
  SystemValues v;
  v.xyz = {x, y, z};
  return v;
}

}  // namespace vermatik
