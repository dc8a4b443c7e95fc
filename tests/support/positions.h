#pragma once

// Reference tables name their columns; these make the typed position from them, latitude
// first as the names say, so that a table row reads as the case it states.

#include "geodesy/position.h"

namespace vermatik {

inline GeoDegrees LatLonDegrees(double lat, double lon, double height = 0.0) {
  return {LatitudeDegrees(lat), LongitudeDegrees(lon), height};
}

inline GeoRadians LatLonRadians(double lat, double lon, double height = 0.0) {
  return {LatitudeRadians(lat), LongitudeRadians(lon), height};
}

}  // namespace vermatik
