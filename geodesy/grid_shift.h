#pragma once

// A horizontal datum shift by a grid of latitude and longitude shifts, as the NTv2 format holds
// it (BeTA2007, the German states' own grids, NADCON's successors), applied as PROJ's
// hgridshift applies it: bilinear between the four nodes around a point, the inverse iterated.
// Latitude first, longitude east positive, radians throughout; heights pass unchanged.
//
// Provenance. PROJ 9's grid code (grids.cpp: the NTv2 reading, pj_hgrid_interpolate,
// pj_hgrid_apply): the same node values (each shift rounded to a float in radians), the same
// weights in the same order, the same edge tolerance and the same inverse iteration (at most
// ten passes, stopping below 1e-12 rad). So the forward shift is PROJ's to the bit, the inverse
// within a nanometre. Deviation: a point whose inverse iteration leaves every grid keeps the
// last estimate, as PROJ does, but a subgrid is searched only among the grid's own subgrids.

#include <optional>
#include <vector>

#include "geodesy/position.h"

namespace vermatik {

// One subgrid: nodes from its south-west corner, row by row northward, each row eastward.
struct HorizontalSubgrid {
  double south = 0.0;  // the extent's node lines, radians
  double north = 0.0;
  double west = 0.0;
  double east = 0.0;
  double latStep = 0.0;  // node spacing, radians
  double lonStep = 0.0;
  int columns = 0;
  int rows = 0;
  std::vector<float> latShift;  // radians, north positive, columns * rows
  std::vector<float> lonShift;  // radians, east positive
  std::vector<int> children;    // indices of the finer subgrids inside this one
};

struct HorizontalGrid {
  std::vector<HorizontalSubgrid> subgrids;
  std::vector<int> roots;  // subgrids without a parent, in the file's order
};

// The subgrid a point falls in (the finest, searched as PROJ searches: the first root whose
// extent holds it, then its first child that does, and so on); -1 outside every subgrid.
int SubgridAt(const HorizontalGrid& grid, LatitudeRadians lat, LongitudeRadians lon);

// The source datum's position onto the target's (NTv2's "forward", e.g. DHDN to ETRS89 for
// BeTA2007). Nothing outside the grid or for a non-finite position.
std::optional<GeoRadians> ShiftForward(const HorizontalGrid& grid, GeoRadians p);
// The target datum's position back onto the source's: the forward shift inverted by
// iteration. Nothing outside the grid or where the iteration does not converge.
std::optional<GeoRadians> ShiftInverse(const HorizontalGrid& grid, GeoRadians p);

}  // namespace vermatik
