#include "engine/gps_chain.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/beta2007_grid.h"
#include "files/file_names.h"
#include "geodesy/datum_shift.h"
#include "state/coordinate_state.h"

namespace vermatik {

std::optional<BesselPosition> GpsToBesselOnGrid(GeoDegrees gps, Ellipsoid bessel,
                                                const Beta2007Grid& grid) {
  std::optional<GeoDegrees> dhdn = grid.ToDhdn(gps);
  if (!dhdn) return std::nullopt;
  // The grid holds no heights: the ellipsoidal height changes as the seven parameters change
  // it, so that both shifts put the point within metres of each other (carrying the GPS
  // height onto Bessel unchanged would put it some 50 m off).
  dhdn->height = GpsToBesselGeographic(gps, bessel).geo.height;
  return BesselPosition{*dhdn, GeoToCartesian(ToRadians(*dhdn), bessel)};
}

const Beta2007Grid* WindowGrid() {
  static const std::unique_ptr<Beta2007Grid> beta2007 = [] {
    std::string ignored;  // a missing grid shows as "outside the grid" where it matters
    return Beta2007Grid::Open(ignored);
  }();
  const std::string& named = State().GpsGrid;
  if (named.empty()) return beta2007.get();
  // The file named in the profile, read once as BETA2007.gsb is, and kept (or its failure)
  // while the name stands for the same file: a relative name is the current directory's, so
  // the key is the absolute path.
  static std::string openedPath;
  static std::unique_ptr<Beta2007Grid> opened;
  const std::string stored = StoredFileName(FileSystemName(named));
  std::error_code failed;
  std::string path = std::filesystem::absolute(stored, failed).string();
  if (failed) path = stored;
  if (path != openedPath) {
    std::string ignored;  // the window's box names the file as the profile names it
    opened = Beta2007Grid::OpenFile(stored, ignored);
    openedPath = path;
  }
  return opened.get();
}

GaussKrueger ProjectDegrees(GeoDegrees position, Ellipsoid bessel, bool nachbarstreifen) {
  return GeoToGaussKrueger(ToRadians(position), bessel, nachbarstreifen);
}

}  // namespace vermatik
