// Random positions within 1.5 degrees of the central meridian 9 E with our Gauss-Krueger
// coordinates at full precision, for cs2cs_accuracy.sh to hold against PROJ's cs2cs.
// One line a position: latitude and longitude in degrees, Rechtswert and Hochwert in metres.
//   build/bench/gauss_krueger_points [--points=N (10000)] [--lat=MIN:MAX (47:56)]

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

#include "geodesy/ellipsoid.h"
#include "geodesy/gauss_krueger.h"
#include "geodesy/position.h"

int main(int argc, char** argv) {
  using namespace vermatik;
  long points = 10000;
  double latMin = 47.0;
  double latMax = 56.0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    bool understood = false;
    if (arg.starts_with("--points=")) {
      points = std::atol(argv[i] + 9);
      understood = points > 0;
    } else if (arg.starts_with("--lat=")) {
      understood = std::sscanf(argv[i] + 6, "%lf:%lf", &latMin, &latMax) == 2 && latMin < latMax;
    }
    if (!understood) {
      std::fprintf(stderr, "bad argument %s\n", argv[i]);
      return 2;
    }
  }
  // Strip 3 throughout: both ends lie a hair inside the strip's edges 7.5 and 10.5.
  constexpr double kCentralMeridian = 9.0;
  constexpr double kHalfStrip = 1.5 - 1e-9;
  std::mt19937_64 random(20240601);
  std::uniform_real_distribution<double> lat(latMin, latMax);
  std::uniform_real_distribution<double> lon(kCentralMeridian - kHalfStrip,
                                             kCentralMeridian + kHalfStrip);
  for (long i = 0; i < points; ++i) {
    const double la = lat(random);
    const double lo = lon(random);
    const GaussKrueger gk = GeoToGaussKrueger(
        ToRadians({LatitudeDegrees(la), LongitudeDegrees(lo)}), BesselEllipsoid, false);
    std::printf("%.10f %.10f %.6f %.6f\n", la, lo, gk.Rechtswert, gk.Hochwert);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
