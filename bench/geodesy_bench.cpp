// Per-point cost of the geodetic operations, beside PROJ's transverse Mercator on the Bessel
// ellipsoid as the yardstick for the forward projection. Every benchmark walks the same 4096
// random points inside Germany, one point per iteration, so "Time" reads as ns per point.
// Run the Release build: build/bench/geodesy_bench

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

#include "geodesy/cartesian.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/gauss_krueger.h"

namespace vermatik {
namespace {

constexpr std::size_t kPoints = 4096;  // a power of two, for the index mask

struct Point {
  double lat = 0.0;  // radians
  double lon = 0.0;  // radians
  GaussKrueger grid;
  Cartesian xyz;
};

const std::vector<Point>& Points() {
  static const std::vector<Point> points = [] {
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> lat_deg(47.3, 55.0);
    std::uniform_real_distribution<double> lon_deg(5.9, 15.0);
    std::uniform_real_distribution<double> height(-10.0, 2962.0);
    constexpr double kRadian = std::numbers::pi / 180.0;
    std::vector<Point> result(kPoints);
    for (Point& p : result) {
      p.lat = lat_deg(random) * kRadian;
      p.lon = lon_deg(random) * kRadian;
      p.grid = GeoToGaussKrueger(p.lat, p.lon, BesselEllipsoid, false);
      p.xyz = GeoToCartesian(p.lon, p.lat, height(random), BesselEllipsoid);
    }
    return result;
  }();
  return points;
}

// One point per iteration, walking the set round; the lambda is inlined.
template <typename Operation>
void PerPoint(benchmark::State& state, Operation operation) {
  const std::vector<Point>& points = Points();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(operation(points[i++ & (kPoints - 1)]));
}

void BM_GeoToGaussKrueger(benchmark::State& state) {
  PerPoint(state,
           [](const Point& p) { return GeoToGaussKrueger(p.lat, p.lon, BesselEllipsoid, false); });
}
BENCHMARK(BM_GeoToGaussKrueger);

void BM_GaussKruegerToGeo(benchmark::State& state) {
  PerPoint(state, [](const Point& p) {
    return GaussKruegerToGeo(p.grid.Rechtswert, p.grid.Hochwert, BesselEllipsoid);
  });
}
BENCHMARK(BM_GaussKruegerToGeo);

void BM_GeoToCartesian(benchmark::State& state) {
  PerPoint(state,
           [](const Point& p) { return GeoToCartesian(p.lon, p.lat, 100.0, BesselEllipsoid); });
}
BENCHMARK(BM_GeoToCartesian);

void BM_CartesianToGeo(benchmark::State& state) {
  PerPoint(state, [](const Point& p) { return CartesianToGeo(p.xyz, BesselEllipsoid); });
}
BENCHMARK(BM_CartesianToGeo);

// PROJ's forward transverse Mercator (scale 1, central meridian 9 E, our Bessel axes exactly:
// +ellps=bessel has a B 0.4 mm shorter), one proj_trans per point with the angles in radians.
// Without +approx PROJ uses its exact Poder/Engsager algorithm, with it the Evenden/Snyder
// series, which is closer to ours. Within 1.5 degrees of 9 E ours agrees with the exact one
// to 0.07 mm.
void ProjForward(benchmark::State& state, const char* definition) {
  PJ_CONTEXT* context = proj_context_create();
  PJ* projection = proj_create(context, definition);
  if (projection == nullptr) {
    state.SkipWithError("proj_create failed");
    proj_context_destroy(context);
    return;
  }
  PerPoint(state, [projection](const Point& p) {
    return proj_trans(projection, PJ_FWD, proj_coord(p.lon, p.lat, 0.0, 0.0));
  });
  proj_destroy(projection);
  proj_context_destroy(context);
}

void BM_ProjTmercForward(benchmark::State& state) {
  ProjForward(state,
              "+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 "
              "+a=6377397.155 +b=6356078.96325 +units=m +no_defs");
}
BENCHMARK(BM_ProjTmercForward);

void BM_ProjTmercApproxForward(benchmark::State& state) {
  ProjForward(state,
              "+proj=tmerc +approx +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 "
              "+a=6377397.155 +b=6356078.96325 +units=m +no_defs");
}
BENCHMARK(BM_ProjTmercApproxForward);

}  // namespace
}  // namespace vermatik

BENCHMARK_MAIN();
