// A lattice of GPS (ETRS89/WGS84) positions over Germany at height 0, each with the Bessel
// position the main window's GPS chain gives, at full precision, for datum_shift_accuracy.sh
// to hold against the official grid transformation BeTA2007.
// One line a position: longitude and latitude on the GPS datum, then on the Bessel datum
// (degrees).
//   build/bench/datum_shift_points [--step=DEGREES (0.1)]

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/gps_chain.h"
#include "geodesy/ellipsoid.h"

int main(int argc, char** argv) {
  using namespace vermatik;
  double step = 0.1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!arg.starts_with("--step=") || (step = std::atof(argv[i] + 7)) <= 0.0) {
      std::fprintf(stderr, "bad argument %s\n", argv[i]);
      return 2;
    }
  }
  // Germany's bounding box; the grid leaves out what lies beyond its own extent.
  constexpr double kWest = 5.8;
  constexpr double kEast = 15.1;
  constexpr double kSouth = 47.2;
  constexpr double kNorth = 55.1;
  // Counted steps, so that the lattice does not drift by repeated addition.
  for (long i = 0; kSouth + i * step <= kNorth; ++i) {
    for (long j = 0; kWest + j * step <= kEast; ++j) {
      const double lat = kSouth + i * step;
      const double lon = kWest + j * step;
      const BesselPosition bessel =
          GpsToBesselGeographic({LatitudeDegrees(lat), LongitudeDegrees(lon)}, BesselEllipsoid);
      std::printf("%.9f %.9f %.12f %.12f\n", lon, lat, bessel.geo.lon.value, bessel.geo.lat.value);
    }
  }
  return 0;
}
