#pragma once

// The official German datum transformation between DHDN (Bessel) and ETRS89: the AdV's NTv2
// grid BeTA2007 (BETA2007.gsb from Debian's proj-data, found where PROJ finds it), or another
// NTv2 grid between the same datums that the user names (a state's own, such as BWTA2017).
// Read once and applied in geodesy/grid_shift.h as PROJ applies it. Horizontal only: heights
// pass unchanged. Immutable once open: one grid serves every thread.

#include <memory>
#include <optional>
#include <string>

#include "geodesy/grid_shift.h"
#include "geodesy/position.h"

namespace vermatik {

class Beta2007Grid {
 public:
  // BETA2007.gsb; nullptr with a one-line reason in `error` when it cannot be found or read.
  static std::unique_ptr<Beta2007Grid> Open(std::string& error);
  // Any NTv2 file by its path; nullptr with a one-line reason (naming the file) in `error`.
  static std::unique_ptr<Beta2007Grid> OpenFile(const std::string& path, std::string& error);

  // DHDN to ETRS89 and back; the height passes unchanged (the grid is horizontal). Nothing
  // for a point outside the grid (never a silent fallback to another transformation).
  std::optional<GeoDegrees> ToEtrs89(GeoDegrees dhdn) const;
  std::optional<GeoDegrees> ToDhdn(GeoDegrees etrs89) const;

  const HorizontalGrid& Grid() const { return grid_; }
  // "BeTA2007", or the name of the file the grid was read from, for messages.
  const std::string& Name() const { return name_; }

 private:
  Beta2007Grid(HorizontalGrid grid, std::string name)
      : grid_(std::move(grid)), name_(std::move(name)) {}
  HorizontalGrid grid_;
  std::string name_;
};

}  // namespace vermatik
