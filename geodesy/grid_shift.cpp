#include "geodesy/grid_shift.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace vermatik {
namespace {

constexpr double kPi = std::numbers::pi;
// A point this fraction of the node spacing beyond the extent still belongs to it, as in PROJ.
constexpr double kEdgeTolerance = 1e-5;
// The inverse's iteration: PROJ's pass limit and tolerance (radians, squared below). Inside
// BeTA2007 it ends after 3 or 4 passes; the limit holds for grids that fold over.
constexpr int kInversePasses = 10;
constexpr double kInverseTolerance = 1e-12;

struct Lp {
  double lon;
  double lat;
};

double Epsilon(const HorizontalSubgrid& s) { return (s.lonStep + s.latStep) * kEdgeTolerance; }

bool Holds(const HorizontalSubgrid& s, double lon, double lat) {
  const double eps = Epsilon(s);
  if (!(lat + eps >= s.south && lat - eps <= s.north)) return false;
  if (s.east - s.west + s.lonStep >= 2 * kPi - 1e-10) return true;  // all the way round
  if (lon + eps < s.west) {
    lon += 2 * kPi;
  } else if (lon - eps > s.east) {
    lon -= 2 * kPi;
  }
  return lon + eps >= s.west && lon - eps <= s.east;
}

int Finest(const HorizontalGrid& grid, const std::vector<int>& candidates, double lon, double lat) {
  // Each step goes one level down a tree of subgrids read from a file: the depth is bounded by
  // their count.
  const std::vector<int>* level = &candidates;
  int found = -1;
  for (std::size_t depth = 0; depth <= grid.subgrids.size(); ++depth) {
    int next = -1;
    for (const int i : *level) {
      if (Holds(grid.subgrids[static_cast<std::size_t>(i)], lon, lat)) {
        next = i;
        break;
      }
    }
    if (next < 0) break;
    found = next;
    level = &grid.subgrids[static_cast<std::size_t>(next)].children;
  }
  return found;
}

// One axis of the cell around `t` (in node spacings from the first node): the cell's first
// node and the fraction across it; false beyond the edge's tolerance. Inlined, as is
// Interpolate: the inverse's passes wait on each other, so every cycle of these counts.
[[gnu::always_inline]] inline bool Cell(double t, int nodes, int& index, double& fraction) {
  if (!(t > -2.0 && t < nodes + 1.0)) return false;  // also NaN; keeps the cast in range
  // floor(t) by truncation, corrected below zero: the same value as std::floor, which without
  // SSE4.1 costs a longer sequence (and converting back) on the inverse's critical path.
  index = static_cast<int>(t);
  double whole = index;
  if (whole > t) {
    --index;
    whole -= 1.0;
  }
  fraction = t - whole;
  constexpr double kNear = 10 * kEdgeTolerance;
  if (index < 0) {
    if (index != -1 || !(fraction > 1 - kNear)) return false;
    index = 0;
    fraction = 0.0;
  } else if (index + 1 >= nodes) {
    if (index + 1 != nodes || !(fraction < kNear)) return false;
    --index;
    fraction = 1.0;
  }
  return true;
}

// The shift at `t` (radians from the subgrid's south-west node), bilinear between the four
// nodes around it, with PROJ's weights in PROJ's order; false outside the subgrid.
[[gnu::always_inline]] inline bool Interpolate(const HorizontalSubgrid& s, Lp t, Lp& shift) {
  int x = 0;
  int y = 0;
  double fx = 0.0;
  double fy = 0.0;
  // Both quotients first, so that the two divisions overlap.
  const double tx = t.lon / s.lonStep;
  const double ty = t.lat / s.latStep;
  if (!Cell(tx, s.columns, x, fx) || !Cell(ty, s.rows, y, fy)) return false;
  const std::size_t i00 = static_cast<std::size_t>(y) * static_cast<std::size_t>(s.columns) +
                          static_cast<std::size_t>(x);
  const std::size_t i10 = i00 + 1;
  const std::size_t i01 = i00 + static_cast<std::size_t>(s.columns);
  const std::size_t i11 = i01 + 1;
  double m10 = fx;
  double m11 = m10;
  double m01 = 1.0 - fx;
  double m00 = m01;
  m11 *= fy;
  m01 *= fy;
  const double gy = 1.0 - fy;
  m00 *= gy;
  m10 *= gy;
  shift = {
      m00 * s.lonShift[i00] + m10 * s.lonShift[i10] + m01 * s.lonShift[i01] + m11 * s.lonShift[i11],
      m00 * s.latShift[i00] + m10 * s.latShift[i10] + m01 * s.latShift[i01] +
          m11 * s.latShift[i11]};
  return true;
}

// The position relative to the subgrid's south-west node, its longitude taken round the turn
// that puts it inside.
Lp FromOrigin(const HorizontalSubgrid& s, Lp p) {
  const double eps = Epsilon(s);
  Lp t{p.lon - s.west, p.lat - s.south};
  if (t.lon + eps < 0) {
    t.lon += 2 * kPi;
  } else if (t.lon - eps > s.east - s.west) {
    t.lon -= 2 * kPi;
  }
  return t;
}

// A longitude into [-pi, pi] as PROJ's adjlon puts it.
double AdjustLongitude(double lon) {
  if (std::fabs(lon) < kPi + 1e-12) return lon;
  lon += kPi;
  lon -= 2 * kPi * std::floor(lon / (2 * kPi));
  return lon - kPi;
}

std::optional<Lp> Inverse(const HorizontalGrid& grid, int index, Lp in) {
  const HorizontalSubgrid* s = &grid.subgrids[static_cast<std::size_t>(index)];
  Lp tb = FromOrigin(*s, in);
  Lp first{0.0, 0.0};
  if (!Interpolate(*s, tb, first)) return std::nullopt;
  Lp t{tb.lon - first.lon, tb.lat - first.lat};
  Lp dif{0.0, 0.0};
  int passes = kInversePasses;
  do {
    Lp del{0.0, 0.0};
    if (!Interpolate(*s, t, del)) {
      // The estimate left this subgrid: go on in the one it is in now, if any.
      const Lp p{t.lon + s->west, t.lat + s->south};
      const int other = Finest(grid, grid.roots, p.lon, p.lat);
      if (other < 0 || &grid.subgrids[static_cast<std::size_t>(other)] == s) break;
      s = &grid.subgrids[static_cast<std::size_t>(other)];
      t = {p.lon - s->west, p.lat - s->south};
      tb = FromOrigin(*s, in);
      dif = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
      continue;
    }
    dif = {t.lon + del.lon - tb.lon, t.lat + del.lat - tb.lat};
    t.lon -= dif.lon;
    t.lat -= dif.lat;
    // PROJ's stopping test; NaN cannot arise (the interpolation refuses it), and the pass
    // limit ends the loop in any case.
  } while (--passes > 0 &&
           dif.lon * dif.lon + dif.lat * dif.lat > kInverseTolerance * kInverseTolerance);
  if (passes == 0) return std::nullopt;
  return Lp{AdjustLongitude(t.lon + s->west), t.lat + s->south};
}

}  // namespace

int SubgridAt(const HorizontalGrid& grid, LatitudeRadians lat, LongitudeRadians lon) {
  return Finest(grid, grid.roots, lon.value, lat.value);
}

std::optional<GeoRadians> ShiftForward(const HorizontalGrid& grid, GeoRadians p) {
  if (!std::isfinite(p.lat.value) || !std::isfinite(p.lon.value)) return std::nullopt;
  const int index = SubgridAt(grid, p.lat, p.lon);
  if (index < 0) return std::nullopt;
  const HorizontalSubgrid& s = grid.subgrids[static_cast<std::size_t>(index)];
  Lp shift{0.0, 0.0};
  if (!Interpolate(s, FromOrigin(s, {p.lon.value, p.lat.value}), shift)) return std::nullopt;
  return GeoRadians{LatitudeRadians(p.lat.value + shift.lat),
                    LongitudeRadians(p.lon.value + shift.lon), p.height};
}

std::optional<GeoRadians> ShiftInverse(const HorizontalGrid& grid, GeoRadians p) {
  if (!std::isfinite(p.lat.value) || !std::isfinite(p.lon.value)) return std::nullopt;
  const int index = SubgridAt(grid, p.lat, p.lon);
  if (index < 0) return std::nullopt;
  const std::optional<Lp> r = Inverse(grid, index, {p.lon.value, p.lat.value});
  if (!r) return std::nullopt;
  return GeoRadians{LatitudeRadians(r->lat), LongitudeRadians(r->lon), p.height};
}

}  // namespace vermatik
