/*
 * Wraps the radian-based geodesy functions for callers holding degrees: one function shifts the
 * datum, the other projects Bessel positions.
 */
#include "convert/gps_chain.h"

#include "geodesy/angles.h"
#include "geodesy/datum_shift.h"

namespace vermatik {

BesselPosition GpsToBesselGeographic(GeoPosition gps, Ellipsoid bessel) {
  const Cartesian shifted = GpsToBessel(
      GeoToCartesian(DegToRad(gps.Laenge), DegToRad(gps.Breite), gps.Hoehe, Wgs84Ellipsoid));
  const GeoRadians geo = CartesianToGeo(shifted, bessel);
  // Longitude comes first in GeoPosition, whereas ProjectDegrees takes latitude first.
  return {{RadToDegMod360(geo.Lon), RadToDegMod360(geo.Lat), geo.Height}, shifted};
}

GaussKrueger ProjectDegrees(double breite, double laenge, Ellipsoid bessel, bool nachbarstreifen) {
  return GeoToGaussKrueger(DegToRad(breite), DegToRad(laenge), bessel, nachbarstreifen);
}

}  // namespace vermatik
