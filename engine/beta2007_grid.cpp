/*
 * Moves positions between DHDN and ETRS89 with an NTv2 grid held in memory. Opening finds and
 * reads the file; after that each conversion goes from degrees to radians, through the grid shift,
 * and back to degrees. The two helpers must use the same factor, or a round trip would drift.
 */
#include "engine/beta2007_grid.h"

#include <cmath>
#include <numbers>

#include "files/ntv2_file.h"

namespace vermatik {
namespace {

// Degrees to radians and back as the converter has always handed positions to the grid (and,
// before, to PROJ's proj_trans): the same bytes come out.
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr const char* kFileName = "BETA2007.gsb";

GeoRadians Radians(GeoDegrees p) {
  return {LatitudeRadians(p.lat.value * kDegree), LongitudeRadians(p.lon.value * kDegree),
          p.height};
}

// An empty result, meaning a point the grid does not cover, is passed on unchanged. The height
// comes from the caller's position, not from the shifted one.
std::optional<GeoDegrees> Degrees(const std::optional<GeoRadians>& p, double height) {
  if (!p) return std::nullopt;
  return GeoDegrees{LatitudeDegrees(p->lat.value / kDegree),
                    LongitudeDegrees(p->lon.value / kDegree), height};
}

}  // namespace

std::unique_ptr<Beta2007Grid> Beta2007Grid::Open(std::string& error) {
  const std::optional<std::string> path = FindGridFile(kFileName);
  if (!path) {
    error = std::string("the BeTA2007 grid ") + kFileName +
            " is not found (PROJ_DATA, or PROJ's data directory); it comes with Debian's "
            "package proj-data";
    return nullptr;
  }
  std::unique_ptr<Beta2007Grid> grid = OpenFile(*path, error);
  // Replaces the file name that OpenFile has stored, so messages show the grid's usual name.
  if (grid) grid->name_ = "BeTA2007";
  return grid;
}

std::unique_ptr<Beta2007Grid> Beta2007Grid::OpenFile(const std::string& path, std::string& error) {
  std::string reason;
  std::optional<HorizontalGrid> grid = ReadNtv2File(path, reason);
  if (!grid) {
    error = "the grid " + path + " cannot be read: " + reason;
    return nullptr;
  }
  // Keeps the part after the last slash: "/a/b.gsb" gives "b.gsb".
  const std::size_t slash = path.rfind('/');
  return std::unique_ptr<Beta2007Grid>(new Beta2007Grid(
      std::move(*grid), slash == std::string::npos ? path : path.substr(slash + 1)));
}

std::optional<GeoDegrees> Beta2007Grid::ToEtrs89(GeoDegrees dhdn) const {
  return Degrees(ShiftForward(grid_, Radians(dhdn)), dhdn.height);
}

std::optional<GeoDegrees> Beta2007Grid::ToDhdn(GeoDegrees etrs89) const {
  return Degrees(ShiftInverse(grid_, Radians(etrs89)), etrs89.height);
}

}  // namespace vermatik
