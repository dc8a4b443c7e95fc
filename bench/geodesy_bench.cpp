// Per-point cost of the geodetic operations, each beside PROJ's counterpart on the same axes:
// transverse Mercator (scale 1, central meridian 9 E) forward and inverse, geocentric
// cartesian (cart) forward and inverse. Every benchmark walks the same 4096 random points
// inside Germany, one point per iteration, so "Time" reads as ns per point. At the end the
// ratios are printed (from the medians when repetitions are asked for). Goal: each of ours at
// least 2x faster than PROJ's. Run the Release build:
//   build/bench/geodesy_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "geodesy/cartesian.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/gauss_krueger.h"

namespace vermatik {
namespace {

constexpr std::size_t kPoints = 4096;  // a power of two, for the index mask

struct Point {
  GeoRadians position;  // the height is the cartesian point's
  GaussKrueger grid;
  Cartesian xyz;
};

const std::vector<Point>& Points() {
  static const std::vector<Point> points = [] {
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> latDeg(47.3, 55.0);
    std::uniform_real_distribution<double> lonDeg(5.9, 15.0);
    std::uniform_real_distribution<double> height(-10.0, 2962.0);
    constexpr double kRadian = std::numbers::pi / 180.0;
    std::vector<Point> result(kPoints);
    for (Point& p : result) {
      p.position.lat = LatitudeRadians(latDeg(random) * kRadian);
      p.position.lon = LongitudeRadians(lonDeg(random) * kRadian);
      p.position.height = height(random);
      p.grid = GeoToGaussKrueger(p.position, BesselEllipsoid, false);
      p.xyz = GeoToCartesian(p.position, BesselEllipsoid);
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
           [](const Point& p) { return GeoToGaussKrueger(p.position, BesselEllipsoid, false); });
}
BENCHMARK(BM_GeoToGaussKrueger);

void BM_GaussKruegerToGeo(benchmark::State& state) {
  PerPoint(state, [](const Point& p) {
    return GaussKruegerToGeo(p.grid.Rechtswert, p.grid.Hochwert, BesselEllipsoid);
  });
}
BENCHMARK(BM_GaussKruegerToGeo);

void BM_GeoToCartesian(benchmark::State& state) {
  PerPoint(state, [](const Point& p) {
    return GeoToCartesian({p.position.lat, p.position.lon, 100.0}, BesselEllipsoid);
  });
}
BENCHMARK(BM_GeoToCartesian);

void BM_CartesianToGeo(benchmark::State& state) {
  PerPoint(state, [](const Point& p) { return CartesianToGeo(p.xyz, BesselEllipsoid); });
}
BENCHMARK(BM_CartesianToGeo);

// PROJ's transverse Mercator (scale 1, central meridian 9 E, our Bessel axes exactly:
// +ellps=bessel has a B 0.4 mm shorter) and its geocentric cartesian conversion, one
// proj_trans per point with the angles in radians. Without +approx PROJ's tmerc uses its
// exact Poder/Engsager algorithm, with it the Evenden/Snyder series, which is closer to ours.
constexpr const char* kProjTmerc =
    "+proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 "
    "+a=6377397.155 +b=6356078.96325 +units=m +no_defs";
constexpr const char* kProjTmercApprox =
    "+proj=tmerc +approx +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 "
    "+a=6377397.155 +b=6356078.96325 +units=m +no_defs";
constexpr const char* kProjCart = "+proj=cart +a=6377397.155 +b=6356078.96325";

// Runs PROJ's operation in the given direction on the coordinate that input makes of a point.
void BM_Proj(benchmark::State& state, const char* definition, PJ_DIRECTION direction,
             PJ_COORD (*input)(const Point&)) {
  PJ_CONTEXT* context = proj_context_create();
  PJ* operation = proj_create(context, definition);
  if (operation == nullptr) {
    state.SkipWithError("proj_create failed");
    proj_context_destroy(context);
    return;
  }
  PerPoint(state, [operation, direction, input](const Point& p) {
    return proj_trans(operation, direction, input(p));
  });
  proj_destroy(operation);
  proj_context_destroy(context);
}

PJ_COORD GeoOf(const Point& p) {
  return proj_coord(p.position.lon.value, p.position.lat.value, 0.0, 0.0);
}
// PROJ's tmerc has no strip in its easting: the points' strips are taken off.
PJ_COORD GridOf(const Point& p) {
  const double strip = std::floor(p.grid.Rechtswert / 1e6);
  return proj_coord(p.grid.Rechtswert - (strip - 3.0) * 1e6, p.grid.Hochwert, 0.0, 0.0);
}
PJ_COORD XyzOf(const Point& p) { return proj_coord(p.xyz.x, p.xyz.y, p.xyz.z, 0.0); }
PJ_COORD GeoHeightOf(const Point& p) {
  return proj_coord(p.position.lon.value, p.position.lat.value, 100.0, 0.0);
}

BENCHMARK_CAPTURE(BM_Proj, TmercForward, kProjTmerc, PJ_FWD, &GeoOf);
BENCHMARK_CAPTURE(BM_Proj, TmercApproxForward, kProjTmercApprox, PJ_FWD, &GeoOf);
BENCHMARK_CAPTURE(BM_Proj, TmercInverse, kProjTmerc, PJ_INV, &GridOf);
BENCHMARK_CAPTURE(BM_Proj, TmercApproxInverse, kProjTmercApprox, PJ_INV, &GridOf);
BENCHMARK_CAPTURE(BM_Proj, CartForward, kProjCart, PJ_FWD, &GeoHeightOf);
BENCHMARK_CAPTURE(BM_Proj, CartInverse, kProjCart, PJ_INV, &XyzOf);

// The console report as usual, and each benchmark's time kept: the median where there are
// repetitions, else the one run.
class TimeKeeper : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (single || median) ns[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void PrintRatios(const std::map<std::string, double>& ns) {
  struct Pair {
    const char* what;
    const char* ours;
    const char* theirs;
  };
  constexpr Pair kPairs[] = {
      {"Gauss-Krueger forward / tmerc", "BM_GeoToGaussKrueger", "BM_Proj/TmercForward"},
      {"Gauss-Krueger forward / tmerc +approx", "BM_GeoToGaussKrueger",
       "BM_Proj/TmercApproxForward"},
      {"Gauss-Krueger inverse / tmerc inverse", "BM_GaussKruegerToGeo", "BM_Proj/TmercInverse"},
      {"Gauss-Krueger inverse / tmerc +approx inverse", "BM_GaussKruegerToGeo",
       "BM_Proj/TmercApproxInverse"},
      {"geographic to X/Y/Z / cart", "BM_GeoToCartesian", "BM_Proj/CartForward"},
      {"X/Y/Z to geographic / cart inverse", "BM_CartesianToGeo", "BM_Proj/CartInverse"},
  };
  std::printf("\n%-46s %10s %10s %s\n", "Vermatik / PROJ, per point", "Vermatik", "PROJ",
              "PROJ's time over ours (goal: 2x or more)");
  for (const Pair& pair : kPairs) {
    const auto ours = ns.find(pair.ours);
    const auto theirs = ns.find(pair.theirs);
    if (ours == ns.end() || theirs == ns.end()) continue;  // filtered out
    std::printf("%-46s %7.1f ns %7.1f ns %.2fx\n", pair.what, ours->second, theirs->second,
                theirs->second / ours->second);
  }
}

}  // namespace
}  // namespace vermatik

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vermatik::TimeKeeper reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  vermatik::PrintRatios(reporter.ns);
  return 0;
}
