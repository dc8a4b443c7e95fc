#pragma once

// The official German datum transformation between DHDN (Bessel) and ETRS89: the AdV's NTv2
// grid BeTA2007 (BETA2007.gsb from Debian's proj-data), applied by PROJ. Horizontal only:
// heights pass unchanged.

#include <memory>
#include <optional>
#include <string>

#include "geodesy/position.h"

namespace vermatik {

class Beta2007Grid {
 public:
  // Opens the grid; nullptr with a one-line reason in `error` when PROJ cannot find or read it.
  static std::unique_ptr<Beta2007Grid> Open(std::string& error);
  ~Beta2007Grid();
  Beta2007Grid(const Beta2007Grid&) = delete;
  Beta2007Grid& operator=(const Beta2007Grid&) = delete;

  // DHDN to ETRS89 and back; the height passes unchanged (the grid is horizontal). Nothing
  // for a point outside the grid (never a silent fallback to another transformation).
  std::optional<GeoDegrees> ToEtrs89(GeoDegrees dhdn) const;
  std::optional<GeoDegrees> ToDhdn(GeoDegrees etrs89) const;

 private:
  struct Proj;
  explicit Beta2007Grid(std::unique_ptr<Proj> proj);
  std::optional<GeoDegrees> Apply(GeoDegrees p, bool forward) const;
  std::unique_ptr<Proj> proj_;
};

}  // namespace vermatik
