// The NTv2 grid shift beside PROJ's hgridshift on BETA2007.gsb: first a million random points
// over the grid's box and a margin, both ways, each answer compared with proj_trans's (forward:
// how many are the same to the bit; inverse: the largest difference), then the cost per point
// of each, on 4096 points inside Germany, one per iteration. Run the Release build:
//   build/bench/grid_shift_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "files/ntv2_file.h"
#include "geodesy/grid_shift.h"

namespace vermatik {
namespace {

constexpr std::size_t kPoints = 4096;  // a power of two, for the index mask
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kEarthRadius = 6.4e6;  // metres, for a difference in radians as a distance

struct Setup {
  HorizontalGrid grid;
  PJ_CONTEXT* context = nullptr;
  PJ* operation = nullptr;
  std::vector<GeoRadians> points;
};

const Setup& TheSetup() {
  static const Setup setup = [] {
    Setup s;
    const std::optional<std::string> path = FindGridFile("BETA2007.gsb");
    std::string error;
    std::optional<HorizontalGrid> grid = path ? ReadNtv2File(*path, error) : std::nullopt;
    if (!grid) {
      std::fprintf(stderr, "BETA2007.gsb: %s\n", path ? error.c_str() : "not found");
      std::exit(1);
    }
    s.grid = std::move(*grid);
    s.context = proj_context_create();
    s.operation = proj_create(s.context, ("+proj=hgridshift +grids=" + *path).c_str());
    if (s.operation == nullptr) {
      std::fprintf(stderr, "proj_create failed\n");
      std::exit(1);
    }
    std::mt19937_64 random(20270105);
    std::uniform_real_distribution<double> lat(47.3, 55.0);
    std::uniform_real_distribution<double> lon(5.9, 15.0);
    for (std::size_t i = 0; i < kPoints; ++i) {
      s.points.push_back(
          {LatitudeRadians(lat(random) * kDegree), LongitudeRadians(lon(random) * kDegree), 0});
    }
    return s;
  }();
  return setup;
}

PJ_COORD Proj(const Setup& s, PJ_DIRECTION direction, GeoRadians p) {
  return proj_trans(s.operation, direction, proj_coord(p.lon.value, p.lat.value, 0, 0));
}

// A million points both ways against proj_trans.
void Compare() {
  const Setup& s = TheSetup();
  constexpr int kCompared = 1000000;
  std::mt19937_64 random(20270106);
  std::uniform_real_distribution<double> lat(46.5, 56.5);
  std::uniform_real_distribution<double> lon(5.0, 16.0);
  for (const PJ_DIRECTION direction : {PJ_FWD, PJ_INV}) {
    int inside = 0;
    int identical = 0;
    int disagree = 0;  // one gives an answer, the other none
    double most = 0.0;
    for (int i = 0; i < kCompared; ++i) {
      const GeoRadians p{LatitudeRadians(lat(random) * kDegree),
                         LongitudeRadians(lon(random) * kDegree), 0};
      const std::optional<GeoRadians> ours = direction == PJ_FWD ? ShiftForward(s.grid, p)
                                                                 : ShiftInverse(s.grid, p);
      const PJ_COORD theirs = Proj(s, direction, p);
      const bool theirsOk = theirs.lp.lam != HUGE_VAL && std::isfinite(theirs.lp.lam);
      if (!theirsOk) proj_errno_reset(s.operation);
      if (ours.has_value() != theirsOk) {
        ++disagree;
        continue;
      }
      if (!ours) continue;
      ++inside;
      const double dLat = std::fabs(ours->lat.value - theirs.lp.phi);
      const double dLon = std::fabs(ours->lon.value - theirs.lp.lam);
      if (dLat == 0 && dLon == 0) ++identical;
      most = std::max(most, std::max(dLat, dLon) * kEarthRadius);
    }
    std::printf(
        "%s: %d points, %d inside the grid, %d the same to the bit, %d answered by one "
        "only; largest difference %.3g nm\n",
        direction == PJ_FWD ? "forward" : "inverse", kCompared, inside, identical, disagree,
        most * 1e9);
  }
}

template <typename Operation>
void PerPoint(benchmark::State& state, Operation operation) {
  const Setup& s = TheSetup();
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(operation(s, s.points[i++ & (kPoints - 1)]));
}

void BM_ShiftForward(benchmark::State& state) {
  PerPoint(state, [](const Setup& s, GeoRadians p) { return ShiftForward(s.grid, p); });
}
BENCHMARK(BM_ShiftForward);

void BM_ShiftInverse(benchmark::State& state) {
  PerPoint(state, [](const Setup& s, GeoRadians p) { return ShiftInverse(s.grid, p); });
}
BENCHMARK(BM_ShiftInverse);

void BM_ProjForward(benchmark::State& state) {
  PerPoint(state, [](const Setup& s, GeoRadians p) { return Proj(s, PJ_FWD, p); });
}
BENCHMARK(BM_ProjForward);

void BM_ProjInverse(benchmark::State& state) {
  PerPoint(state, [](const Setup& s, GeoRadians p) { return Proj(s, PJ_INV, p); });
}
BENCHMARK(BM_ProjInverse);

}  // namespace
}  // namespace vermatik

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vermatik::Compare();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
