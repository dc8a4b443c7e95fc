// The geodetic operations over any doubles: every call returns (the iterations carry pass
// limits), the helpers stay in their ranges, and on the two datums' ellipsoids the projections
// and the cartesian conversion give finite results that round-trip as their headers promise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>

#include "fuzz/fuzz_support.h"
#include "geodesy/angles.h"
#include "geodesy/cartesian.h"
#include "geodesy/datum_shift.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/gauss_krueger.h"
#include "geodesy/rounding.h"
#include "geodesy/zones.h"

namespace {

using namespace vermatik;

constexpr double kPi = std::numbers::pi;

// The input's next byte modulo 4 picks the axes, so a byte of 6 gives case 2. The default branch
// also takes two raw doubles, which may be zero, negative or NaN, and so shifts what later reads
// see.
Ellipsoid Axes(fuzz::FuzzInput& input) {
  switch (input.Byte() % 4) {
    case 0:
      return BesselEllipsoid;
    case 1:
      return Wgs84Ellipsoid;
    case 2:
      return Ellipsoid{};  // cleared settings: Bessel
    default: {
      const double a = input.Double();
      return Ellipsoid{a, input.Double()};
    }
  }
}

// Resolving first makes the empty Ellipsoid{} count as the Bessel datum. The comparison is exact:
// axes off by a single bit are no datum, and callers then drop the accuracy checks.
bool IsDatum(Ellipsoid e) {
  const Ellipsoid r = ResolveEllipsoid(e);
  return (r.a == BesselEllipsoid.a && r.b == BesselEllipsoid.b) ||
         (r.a == Wgs84Ellipsoid.a && r.b == Wgs84Ellipsoid.b);
}

void CheckHelpers(double x, double y) {
  const std::int32_t rounded = Round(x);
  // NaN must be sorted out first: it fails every comparison and would end in the last branch,
  // where casting it to an integer is undefined.
  if (std::isnan(x)) {
    FUZZ_CHECK(rounded == 0);
  } else if (std::fabs(x) < 2147483647.0) {
    // 2.5 must give 2 and 3.5 must give 4. Below the bound the rounded value is at most
    // 2147483647, so the cast fits.
    FUZZ_CHECK(rounded == static_cast<std::int32_t>(std::nearbyint(x)));  // ties to even
  } else {
    // The second alternative is for values at the very edge: -2147483647.0 comes here, yet its
    // right result is not INT32_MIN.
    FUZZ_CHECK(rounded == (x > 0 ? INT32_MAX : INT32_MIN) ||
               rounded == static_cast<std::int32_t>(std::nearbyint(x)));
  }

  const double degrees = RadToDegMod360(x);
  if (std::isfinite(x)) {
    // The remainder keeps the sign of x: 7 rad is about 401.07 degrees and must give about 41.07,
    // and -7 rad the negative of that. A zero passes with either sign.
    FUZZ_CHECK(std::fabs(degrees) < 360.0);
    FUZZ_CHECK(degrees == 0.0 || std::signbit(degrees) == std::signbit(x));
  } else {
    FUZZ_CHECK(std::isnan(degrees));
  }
  const double radians = DegToRad(x);
  // Unlike the remainder above, an infinite angle may not turn into NaN here.
  FUZZ_CHECK(std::isnan(radians) == std::isnan(x));

  const std::string label = UtmZoneLabel({LatitudeDegrees(y), LongitudeDegrees(x)});
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(y) > 80.0) {
    FUZZ_CHECK(label.empty());
  } else {
    // "1 C" .. "60 X", no I and no O.
    const std::size_t blank = label.find(' ');
    // A missing blank gives npos and stops here, before substr and stoi could throw. In "32 U" the
    // blank is at 2 and the size is 4, leaving exactly one band letter.
    FUZZ_CHECK(blank == 1 || blank == 2);
    FUZZ_CHECK(label.size() == blank + 2);
    const int zone = std::stoi(label.substr(0, blank));
    FUZZ_CHECK(zone >= 1 && zone <= 60);
    // stoi would read "05" as 5, so a leading zero needs its own check.
    FUZZ_CHECK(label[0] != '0');
    const char band = label.back();
    FUZZ_CHECK(band >= 'C' && band <= 'X' && band != 'I' && band != 'O');
  }
}

// All conversions run before the first return, so even senseless axes must let them finish. The
// checks then tighten in steps: NaN for bad input, finite on a datum, accurate near the central
// meridian.
void CheckGaussKrueger(double latDeg, double lonDeg, Ellipsoid axes, bool neighbour) {
  const GeoRadians position = ToRadians({LatitudeDegrees(latDeg), LongitudeDegrees(lonDeg)});
  const double lat = position.lat.value;
  const double lon = position.lon.value;
  const GaussKrueger grid = GeoToGaussKrueger(position, axes, neighbour);
  const GeoDegrees back = GaussKruegerToGeo(grid.Rechtswert, grid.Hochwert, axes);
  GaussKruegerToGeo(lonDeg * 1e5, latDeg * 1e5, axes);  // any grid values

  // NaN fails both comparisons, so it is outside the domain as well.
  const bool inDomain = std::fabs(latDeg) <= 90.0 && std::fabs(lonDeg) < 1e9;
  if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > kPi / 2) {
    // One bad coordinate must spoil both grid values, so no half-valid pair comes out.
    FUZZ_CHECK(std::isnan(grid.Rechtswert) && std::isnan(grid.Hochwert));
  }
  if (!IsDatum(axes) || !inDomain) return;
  FUZZ_CHECK(std::isfinite(grid.Rechtswert) && std::isfinite(grid.Hochwert));
  // The inverse's promise: within +-1.5 degrees of the central meridian and 80 S..80 N.
  if (neighbour || std::fabs(latDeg) > 80.0 || std::fabs(lonDeg) > 360.0) return;
  // 1e-8 degrees of latitude is about 1 mm on the ground. Longitude gets more room because
  // meridians converge: at 80 degrees the same distance is almost six times the angle. It is
  // compared unreduced, so 350 must come back as 350, not -10.
  FUZZ_CHECK(std::fabs(back.lat.value - latDeg) <= 1e-8);
  FUZZ_CHECK(std::fabs(back.lon.value - lonDeg) <= 2e-7);
}

// Longitude comes first here, whereas CheckGaussKrueger takes latitude first.
void CheckCartesian(double lonDeg, double latDeg, double height, Ellipsoid axes) {
  const GeoRadians position =
      ToRadians({LatitudeDegrees(latDeg), LongitudeDegrees(lonDeg), height});
  const double lon = position.lon.value;
  const double lat = position.lat.value;
  const Cartesian xyz = GeoToCartesian(position, axes);
  const GeoRadians geo = CartesianToGeo(xyz, axes);
  const Cartesian shifted = GpsToBessel(xyz);
  CartesianToGeo(Cartesian{lonDeg, latDeg, height}, axes);  // any cartesian values

  const bool finiteIn = std::isfinite(lon) && std::isfinite(lat) && std::isfinite(height);
  if (!finiteIn) {
    // Even z must be NaN when only the longitude is bad, although the formula for z does not use
    // longitude.
    FUZZ_CHECK(std::isnan(xyz.x) && std::isnan(xyz.y) && std::isnan(xyz.z));
    return;
  }
  if (!IsDatum(axes) || std::fabs(height) > 1e7) return;
  FUZZ_CHECK(std::isfinite(xyz.x) && std::isfinite(xyz.y) && std::isfinite(xyz.z));
  FUZZ_CHECK(std::isfinite(shifted.x) && std::isfinite(shifted.y) && std::isfinite(shifted.z));
  FUZZ_CHECK(std::isfinite(geo.lon.value) && std::isfinite(geo.lat.value) &&
             std::isfinite(geo.height));
  FUZZ_CHECK(std::fabs(geo.lat.value) <= kPi / 2 && std::fabs(geo.lon.value) <= kPi);
  // The round trip's promise: heights from -1000 km to +10 000 km, latitudes within the poles.
  if (height < -1e6 || std::fabs(latDeg) > 90.0) return;
  // Latitudes past a pole are already gone, because 100 degrees describes the same point as 80 on
  // the opposite meridian and would come back as that.
  FUZZ_CHECK(std::fabs(geo.height - height) <= 1e-8);
  FUZZ_CHECK(std::fabs(geo.lat.value - lat) * 180.0 / kPi <= 1e-13);
  // Longitude is compared through the point it gives, not directly: an input of 350 degrees may
  // come back as -10, and at a pole any longitude fits.
  const Cartesian again = GeoToCartesian(geo, axes);
  FUZZ_CHECK(std::hypot(again.x - xyz.x, again.y - xyz.y, again.z - xyz.z) <= 1e-7);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  // The ranges overshoot on purpose: longitudes beyond a full turn, latitudes beyond the poles.
  // The order of these reads decides which bytes become which value.
  const double a = input.Number(400.0);
  const double b = input.Number(100.0);
  const double c = input.Number(2e7);
  const Ellipsoid axes = Axes(input);
  const bool neighbour = input.Bool();

  CheckHelpers(a, b);
  // The swap gives each helper the other range too; latitudes up to 400 then reach the empty zone
  // label.
  CheckHelpers(b, a);
  CheckGaussKrueger(b, a, axes, neighbour);
  CheckCartesian(a, b, c, axes);
  return 0;
}
