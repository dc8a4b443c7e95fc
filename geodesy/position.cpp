/*
 * Unwraps each typed angle, converts the number and rewraps it in the other unit's type.
 */
#include "geodesy/position.h"

#include "geodesy/angles.h"

namespace vermatik {

GeoRadians ToRadians(GeoDegrees p) {
  return {LatitudeRadians(DegToRad(p.lat.value)), LongitudeRadians(DegToRad(p.lon.value)),
          p.height};
}

GeoDegrees ToDegrees(GeoRadians p) {
  // Whole turns are lost: 370 degrees sent through ToRadians returns as about 10.
  return {LatitudeDegrees(RadToDegMod360(p.lat.value)),
          LongitudeDegrees(RadToDegMod360(p.lon.value)), p.height};
}

}  // namespace vermatik
