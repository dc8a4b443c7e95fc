// Mix-ups the position types exist to refuse. tests/compile/expect_misuses_fail.cmake compiles
// this file as it stands, which must succeed, and once with each MISUSE, which must fail: the
// one line that differs is then what the compiler refused.

#include "converter/system_conversion.h"
#include "engine/location_record.h"
#include "engine/main_conversions.h"
#include "engine/time_zone.h"
#include "geodesy/cartesian.h"
#include "geodesy/gauss_krueger.h"
#include "geodesy/position.h"
#include "geodesy/zones.h"

namespace vermatik {

double Use(double lat, double lon) {
  GeoDegrees p{LatitudeDegrees(lat), LongitudeDegrees(lon), 0.0};
  GeoRadians r = ToRadians(p);
  const LatitudeDms breite{lat, 0.0, 0.0};
  const LongitudeDms laenge{lon, 0.0, 0.0};
#if MISUSE == 1  // longitude and latitude swapped
  p = GeoDegrees{LongitudeDegrees(lon), LatitudeDegrees(lat)};
#elif MISUSE == 2   // bare numbers, whose order nothing checks
  p = GeoDegrees{lat, lon};
#elif MISUSE == 3   // degrees where the projection takes radians
  return GeoToGaussKrueger(p, BesselEllipsoid, false).Hochwert;
#elif MISUSE == 4   // a latitude in degrees into one in radians
  r.lat = p.lat;
#elif MISUSE == 5   // a longitude for a latitude
  p.lat = p.lon;
#elif MISUSE == 6   // an angle taken as a number without saying which
  return p.lat + r.height;
#elif MISUSE == 7   // degrees where the cartesian conversion takes radians
  return GeoToCartesian(p, BesselEllipsoid).x;
#elif MISUSE == 8   // bare radians, latitude and longitude, into the projection
  return GeoToGaussKrueger(r.lat.value, r.lon.value, BesselEllipsoid, false).Hochwert;
#elif MISUSE == 9   // bare radians, longitude, latitude and height, into the cartesian form
  return GeoToCartesian(r.lon.value, r.lat.value, r.height, BesselEllipsoid).x;
#elif MISUSE == 10  // the window's conversion from bare degrees, longitude first
  return ConvertDecimal(lon, lat, 0.0, {}, BesselEllipsoid).position.geo.height;
#elif MISUSE == 11  // the longitude's degree fields for the latitude's
  return ConvertDms({laenge, laenge, 0.0}, {}, BesselEllipsoid).position.geo.height;
#elif MISUSE == 12  // the location record from bare degrees
  return BuildLocationRecord("X", "", lat, lon, 1.0f)->size();
#elif MISUSE == 13  // degree fields from bare numbers, whose order nothing checks
  return ConvertDms({{lat, 0.0, 0.0}, {lon, 0.0, 0.0}, 0.0}, {}, BesselEllipsoid)
      .position.geo.height;
#elif MISUSE == 14  // the zone label from bare degrees, longitude first
  return UtmZoneLabel(lon, lat).size();
#elif MISUSE == 15  // a latitude for the longitude the zone is counted from
  return UtmZoneOf(p.lat);
#elif MISUSE == 16  // the strip of a bare number
  return StripOf(lon, true);
#elif MISUSE == 17  // the time zone from a latitude
  return DerivedTimeZone(1.0f, p.lat);
#elif MISUSE == 18  // a latitude's distance from a central meridian
  return FromCentralMeridian(p.lat, 9.0);
#elif MISUSE == 19  // a longitude for the latitude a band holds
  return InUtmBand(p.lon, 'U');
#elif MISUSE == 20  // a converter line's degrees from bare numbers, whose order nothing checks
  return SystemValues{lat, lon}.height;
#elif MISUSE == 21  // a converter line's longitude into its latitude
  SystemValues line;
  line.lat = line.lon;
#endif
  return GeoToGaussKrueger(r, BesselEllipsoid, false).Hochwert +
         GeoToCartesian(r, BesselEllipsoid).x + p.lat.value +
         ConvertDms({breite, laenge, 0.0}, {}, BesselEllipsoid).position.geo.height +
         ConvertDecimal(p, {}, BesselEllipsoid).position.geo.height +
         BuildLocationRecord("X", "", p, 1.0f)->size() + UtmZoneLabel(p).size() + UtmZoneOf(p.lon) +
         StripOf(p.lon, true) + DerivedTimeZone(1.0f, p.lon) + FromCentralMeridian(p.lon, 9.0) +
         InUtmBand(p.lat, 'U') + SystemValues{p.lat, p.lon}.lat.value;
}

}  // namespace vermatik
