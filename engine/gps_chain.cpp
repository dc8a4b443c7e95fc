#include "engine/gps_chain.h"

#include <memory>
#include <string>

#include "engine/beta2007_grid.h"
#include "geodesy/angles.h"
#include "geodesy/datum_shift.h"

namespace vermatik {

BesselPosition GpsToBesselGeographic(GeoPosition gps, Ellipsoid bessel) {
  const Cartesian shifted = GpsToBessel(
      GeoToCartesian(DegToRad(gps.Laenge), DegToRad(gps.Breite), gps.Hoehe, Wgs84Ellipsoid));
  const GeoRadians geo = CartesianToGeo(shifted, bessel);
  return {{RadToDegMod360(geo.Lon), RadToDegMod360(geo.Lat), geo.Height}, shifted};
}

std::optional<BesselPosition> GpsToBesselOnGrid(GeoPosition gps, Ellipsoid bessel,
                                                const Beta2007Grid& grid) {
  const auto dhdn = grid.ToDhdn({gps.Breite, gps.Laenge});
  if (!dhdn) return std::nullopt;
  // The grid holds no heights: the ellipsoidal height changes as the seven parameters change
  // it, so that both shifts put the point within metres of each other (carrying the GPS
  // height onto Bessel unchanged would put it some 50 m off).
  const double hoehe = GpsToBesselGeographic(gps, bessel).geo.Hoehe;
  const GeoPosition geo{dhdn->lon, dhdn->lat, hoehe};
  return BesselPosition{geo, GeoToCartesian(DegToRad(geo.Laenge), DegToRad(geo.Breite), geo.Hoehe,
                                            bessel)};
}

const Beta2007Grid* WindowGrid() {
  static const std::unique_ptr<Beta2007Grid> grid = [] {
    std::string ignored;  // a missing grid shows as "outside the grid" where it matters
    return Beta2007Grid::Open(ignored);
  }();
  return grid.get();
}

GaussKrueger ProjectDegrees(double breite, double laenge, Ellipsoid bessel, bool nachbarstreifen) {
  return GeoToGaussKrueger(DegToRad(breite), DegToRad(laenge), bessel, nachbarstreifen);
}

}  // namespace vermatik
