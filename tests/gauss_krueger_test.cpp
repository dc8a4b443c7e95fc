#include "geodesy/gauss_krueger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

#include "geodesy/angles.h"
#include "geodesy/meridian_arc.h"
#include "geodesy/transverse_mercator.h"
#include "tests/support/positions.h"

namespace vermatik {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMillimetre = 1e-3;
// Reference grid values are given to the millimetre.
constexpr double kGridTolerance = kMillimetre;
// Reference angles are given to 1e-7 degrees (about 1 cm).
constexpr double kAngleTolerance = 1e-7;

struct ForwardCase {
  double latDeg;
  double lonDeg;
  bool nachbarstreifen;
  double rechtswert;
  double hochwert;
};

// The forward's results on Bessel's axes to the millimetre, metres. PROJ's exact transverse
// Mercator on the same axes (proj +proj=tmerc +a=6377397.155 +b=6356078.96325 +k=1
// +lon_0=3k +x_0=k*1e6+500000) gives each within 0.8 mm, the point 3 degrees off its central
// meridian (5544594.05827) the farthest.
constexpr ForwardCase kForwardCases[] = {
    {50.0, 7.0, false, 2571686.387, 5540758.788},  // strip 2, L0 = 6
    {50.0, 7.0, true, 3356630.999, 5542196.743},   // eastern neighbour, L0 = 9
    {50.0, 5.0, true, 1643369.001, 5542196.743},   // west of L0 = 6: western neighbour 3
    {50.0, 6.0, true, 3284955.950, 5544594.059},   // on L0 = 6: eastern neighbour 9
    {48.0, 9.0, false, 3500000.000, 5317885.233},  // on the central meridian of strip 3
    {0.0, 0.0, false, 500000.000, 0.000},
    {-33.0, 18.0, false, 6500000.000, -3652386.539},  // no false northing
    // Strip boundaries: 180 * DegToRad(x) / pi / 3 is exactly 1.5 and 4.5, the even strip wins.
    {50.0, 4.5, false, 2392471.598, 5541357.896},
    {50.0, 13.5, false, 4607528.402, 5541357.896},
};

TEST(GeoToGaussKrueger, ReferencePoints) {
  for (const ForwardCase& c : kForwardCases) {
    SCOPED_TRACE(testing::Message() << c.latDeg << ", " << c.lonDeg << ", " << c.nachbarstreifen);
    const GaussKrueger gk = GeoToGaussKrueger(ToRadians(LatLonDegrees(c.latDeg, c.lonDeg)),
                                              BesselEllipsoid, c.nachbarstreifen);
    EXPECT_NEAR(gk.Rechtswert, c.rechtswert, kGridTolerance);
    EXPECT_NEAR(gk.Hochwert, c.hochwert, kGridTolerance);
  }
}

// The series beside the exact transverse Mercator (transverse_mercator.h, itself within 0.00001
// mm of PROJ's tmerc) on Bessel's axes, at the edges of what the header promises: the strip's
// edge (1.5 degrees from its central meridian, both sides) and the neighbouring strip's (3
// degrees), from 40 degrees of latitude on and over every latitude to 80, north and south.
// Each bound is the header's; the series' worst lies within a tenth below it, so that a
// changed coefficient (the fifth order's 1/120 as 1/121 moves the easting by 0.01 mm at 1.5
// degrees and 0.4 mm at 3) fails here.
TEST(GeoToGaussKrueger, WithinItsPromiseOfTheExactTransverseMercator) {
  struct Edge {
    const char* what;
    double fromLatitude;  // |latitude| from here to 80
    double lon[2];        // degrees: the strip's or the neighbour's edge, either side
    bool nachbarstreifen;
    double easting, northing;  // millimetres
  };
  const Edge edges[] = {
      {"1.5 degrees, from 40", 40.0, {7.5, 10.5}, false, 0.02, 0.05},
      {"1.5 degrees, every latitude", 0.0, {7.5, 10.5}, false, 0.07, 0.05},
      {"3 degrees, from 40", 40.0, {9.0, 9.0 - 1e-9}, true, 0.7, 0.7},
      {"3 degrees, every latitude", 0.0, {9.0, 9.0 - 1e-9}, true, 2.1, 2.6},
  };
  for (const Edge& edge : edges) {
    SCOPED_TRACE(edge.what);
    double east = 0.0;
    double north = 0.0;
    for (double lat = -80.0; lat <= 80.0; lat += 0.25) {
      if (std::fabs(lat) < edge.fromLatitude) continue;
      for (const double lon : edge.lon) {
        const GaussKrueger gk = GeoToGaussKrueger(ToRadians(LatLonDegrees(lat, lon)),
                                                  BesselEllipsoid, edge.nachbarstreifen);
        const double strip = std::floor(gk.Rechtswert / 1e6);
        const TransverseMercator exact =
            MakeTransverseMercator(BesselEllipsoid, 1.0, strip * 1e6 + 5e5, 0.0);
        const GridMetres grid = TransverseMercatorForward(
            exact, {LatitudeDegrees(lat), LongitudeDegrees(lon)}, 3.0 * strip);
        east = std::fmax(east, std::fabs(gk.Rechtswert - grid.easting));
        north = std::fmax(north, std::fabs(gk.Hochwert - grid.northing));
      }
    }
    std::printf("%s: easting %.4f mm, northing %.4f mm\n", edge.what, east / kMillimetre,
                north / kMillimetre);
    EXPECT_LT(east, edge.easting * kMillimetre);
    EXPECT_LT(north, edge.northing * kMillimetre);
  }
}

TEST(GeoToGaussKrueger, StripTieIsExactHalf) {
  // The tie cases above only test the rule if the degrees really come back as the half.
  EXPECT_EQ(180.0 * DegToRad(4.5) / std::numbers::pi / 3.0, 1.5);
  EXPECT_EQ(180.0 * DegToRad(13.5) / std::numbers::pi / 3.0, 4.5);
}

TEST(GeoToGaussKrueger, NachbarstreifenOnEveryCentralMeridianIsTheEasternOne) {
  // Typed exactly, every one of the 121 central meridians 180 W .. 180 E counts as on it, also
  // where 180 * DegToRad(x) / pi comes back a unit in the last place below x (15 E); a point
  // a little west of it still gets the western neighbour.
  const double lat = DegToRad(50.0);
  for (int k = -60; k <= 60; ++k) {
    SCOPED_TRACE(3 * k);
    const double central = 3.0 * k;
    const GaussKrueger on =
        GeoToGaussKrueger(LatLonRadians(lat, DegToRad(central)), BesselEllipsoid, true);
    EXPECT_EQ(std::floor(on.Rechtswert / 1e6), k + 1);
    // 3 degrees west of the meridian; PROJ's tmerc as above gives -215044.0496.
    EXPECT_NEAR(on.Rechtswert - (k + 1) * 1e6 - 5e5, -215044.050, kGridTolerance);
    const GaussKrueger west =
        GeoToGaussKrueger(LatLonRadians(lat, DegToRad(central - 1e-9)), BesselEllipsoid, true);
    EXPECT_EQ(std::floor(west.Rechtswert / 1e6), k - 1);
  }
}

TEST(GaussKrueger, ZeroAxisSelectsBessel) {
  const double lat = DegToRad(50.0);
  const double lon = DegToRad(7.0);
  const GaussKrueger bessel = GeoToGaussKrueger(LatLonRadians(lat, lon), BesselEllipsoid, false);
  const GeoDegrees besselGeo = GaussKruegerToGeo(2571686.387, 5540758.788, BesselEllipsoid);
  for (const Ellipsoid e : {Ellipsoid{0.0, 6356752.0}, Ellipsoid{6378137.0, 0.0},
                            Ellipsoid{0.0, 0.0}, Ellipsoid{-0.0, 6356752.0}}) {
    SCOPED_TRACE(testing::Message() << e.a << " " << e.b);
    const GaussKrueger gk = GeoToGaussKrueger(LatLonRadians(lat, lon), e, false);
    EXPECT_EQ(gk.Rechtswert, bessel.Rechtswert);
    EXPECT_EQ(gk.Hochwert, bessel.Hochwert);
    const GeoDegrees geo = GaussKruegerToGeo(2571686.387, 5540758.788, e);
    EXPECT_EQ(geo.lat.value, besselGeo.lat.value);
    EXPECT_EQ(geo.lon.value, besselGeo.lon.value);
  }
}

struct InverseCase {
  double rechtswert;
  double hochwert;
  double latDeg;
  double lonDeg;
};

// The forward's table read back; PROJ's inverse tmerc (invproj, parameters as above) gives
// the same degrees to 1e-8.
constexpr InverseCase kInverseCases[] = {
    {2571686.387, 5540758.788, 50.0, 7.0},
    {3500000.0, 5317885.233, 48.0, 9.0},  // y = 0: the footpoint latitude
    {500000.0, 0.0, 0.0, 0.0},            // on the equator the footpoint is the equator
    {6500000.0, -3652386.539, -33.0, 18.0},
};

TEST(GaussKruegerToGeo, ReferencePoints) {
  for (const InverseCase& c : kInverseCases) {
    SCOPED_TRACE(testing::Message() << c.rechtswert << ", " << c.hochwert);
    const GeoDegrees geo = GaussKruegerToGeo(c.rechtswert, c.hochwert, BesselEllipsoid);
    EXPECT_NEAR(geo.lat.value, c.latDeg, kAngleTolerance);
    EXPECT_NEAR(geo.lon.value, c.lonDeg, kAngleTolerance);
  }
  EXPECT_EQ(GaussKruegerToGeo(3500000.0, 5317885.233, BesselEllipsoid).lon.value, 9.0);
}

TEST(GaussKruegerToGeo, StripsNearAndWestOfGreenwich) {
  // Below 1 000 000 m is strip 0; negative Rechtswerte are the strips west of 1.5 W and come
  // back to their own strip (floor), not to strip 0.
  for (const double lonDeg : {-0.75, 1.2, -1.4, -2.0, -4.4, -10.0, -73.9}) {
    SCOPED_TRACE(lonDeg);
    const GaussKrueger gk =
        GeoToGaussKrueger(ToRadians(LatLonDegrees(51.0, lonDeg)), BesselEllipsoid, false);
    const GeoDegrees geo = GaussKruegerToGeo(gk.Rechtswert, gk.Hochwert, BesselEllipsoid);
    EXPECT_NEAR(geo.lat.value, 51.0, kAngleTolerance);
    EXPECT_NEAR(geo.lon.value, lonDeg, kAngleTolerance);
  }
  EXPECT_LT(
      GeoToGaussKrueger(ToRadians(LatLonDegrees(51.0, -2.0)), BesselEllipsoid, false).Rechtswert,
      0.0);
}

TEST(GaussKrueger, RoundTripInsideGermany) {
  // Within +-1.5 degrees of a central meridian both directions are good to 0.1 mm, about 1e-9
  // degrees (the old inverse series was off by 1e-7 in longitude at the strip edges); the
  // grid includes the strip edges 7.5, 10.5 and 13.5.
  for (double lat = 47.0; lat <= 55.0; lat += 0.25) {
    for (double lon = 5.5; lon <= 15.5; lon += 0.25) {
      const GaussKrueger gk =
          GeoToGaussKrueger(ToRadians(LatLonDegrees(lat, lon)), BesselEllipsoid, false);
      const GeoDegrees geo = GaussKruegerToGeo(gk.Rechtswert, gk.Hochwert, BesselEllipsoid);
      ASSERT_NEAR(geo.lat.value, lat, 1e-9) << lat << ", " << lon;
      ASSERT_NEAR(geo.lon.value, lon, 1e-9) << lat << ", " << lon;
    }
  }
}

TEST(GaussKrueger, RoundTripOnOtherEllipsoids) {
  // A sphere (n = 0, e = 0) and WGS84 go through the same series.
  for (const Ellipsoid e : {Wgs84Ellipsoid, Ellipsoid{6371000.0, 6371000.0}}) {
    SCOPED_TRACE(e.b);
    const GaussKrueger gk = GeoToGaussKrueger(ToRadians(LatLonDegrees(52.5, 13.4)), e, false);
    const GeoDegrees geo = GaussKruegerToGeo(gk.Rechtswert, gk.Hochwert, e);
    EXPECT_NEAR(geo.lat.value, 52.5, 1e-8);
    EXPECT_NEAR(geo.lon.value, 13.4, 2e-7);
  }
}

TEST(Tangent, QuotientOfSineAndCosine) {
  EXPECT_EQ(Tangent(0.0), 0.0);
  EXPECT_DOUBLE_EQ(Tangent(std::numbers::pi / 4.0), 1.0);
  // cos(pi/2) in doubles is 6e-17, not zero: the plain quotient, not the 1e-37 stand-in.
  const double halfPi = std::numbers::pi / 2.0;
  EXPECT_EQ(Tangent(halfPi), std::sin(halfPi) / std::cos(halfPi));
}

TEST(GaussKrueger, PolesZerosAndNonFiniteInput) {
  const double pole = DegToRad(90.0);
  // At a pole every meridian meets: no easting, Hochwert the quarter meridian (PROJ's tmerc
  // as above: 10000855.76477).
  const GaussKrueger north =
      GeoToGaussKrueger(LatLonRadians(pole, DegToRad(7.0)), BesselEllipsoid, false);
  EXPECT_EQ(north.Rechtswert, 2500000.0);
  EXPECT_NEAR(north.Hochwert, 10000855.765, kGridTolerance);
  const GaussKrueger south =
      GeoToGaussKrueger(LatLonRadians(-pole, DegToRad(7.0)), BesselEllipsoid, true);
  EXPECT_EQ(south.Rechtswert, 3500000.0);
  EXPECT_EQ(south.Hochwert, -north.Hochwert);
  const GeoDegrees back = GaussKruegerToGeo(north.Rechtswert, north.Hochwert, BesselEllipsoid);
  EXPECT_NEAR(back.lat.value, 90.0, kAngleTolerance);
  EXPECT_EQ(back.lon.value, 6.0);

  const GaussKrueger zero = GeoToGaussKrueger(LatLonRadians(-0.0, -0.0), BesselEllipsoid, false);
  EXPECT_EQ(zero.Rechtswert, 500000.0);
  EXPECT_EQ(zero.Hochwert, 0.0);
  const GeoDegrees origin = GaussKruegerToGeo(500000.0, -0.0, BesselEllipsoid);
  EXPECT_EQ(origin.lat.value, 0.0);
  EXPECT_EQ(origin.lon.value, 0.0);

  // Huge but finite longitudes whose strip fits int32 still give a strip and an easting.
  const GaussKrueger far =
      GeoToGaussKrueger(ToRadians(LatLonDegrees(50.0, 3.0e6 + 1.0)), BesselEllipsoid, false);
  EXPECT_EQ(std::floor(far.Rechtswert / 1e6), 1000000.0);

  struct Bad {
    double lat, lon;
  };
  for (const Bad b :
       {Bad{kNaN, 0.1}, Bad{0.9, kNaN}, Bad{kInf, 0.1}, Bad{0.9, -kInf}, Bad{1.6, 0.1},
        Bad{-1.6, 0.1}, Bad{1e300, 0.1}, Bad{0.9, 1e300}, Bad{0.9, -1e12}}) {
    SCOPED_TRACE(testing::Message() << b.lat << ", " << b.lon);
    const GaussKrueger gk = GeoToGaussKrueger(LatLonRadians(b.lat, b.lon), BesselEllipsoid, true);
    EXPECT_TRUE(std::isnan(gk.Rechtswert));
    EXPECT_TRUE(std::isnan(gk.Hochwert));
  }

  struct BadGrid {
    double rechtswert, hochwert;
  };
  // 1e300 and 4e11 m of Hochwert lie far past the pole, where the footpoint test could never
  // be met; just past the quarter meridian is past the pole too.
  for (const BadGrid b : {BadGrid{kNaN, 5e6}, BadGrid{3.5e6, kNaN}, BadGrid{kInf, 5e6},
                          BadGrid{3.5e6, -kInf}, BadGrid{3.5e6, 1e300}, BadGrid{3.5e6, 4e11},
                          BadGrid{3.5e6, -10000856.0}, BadGrid{1e300, 5e6}, BadGrid{-1e300, 5e6},
                          BadGrid{3.9e6, 9.9e6}}) {  // 400 km off near the pole: beyond 90
    SCOPED_TRACE(testing::Message() << b.rechtswert << ", " << b.hochwert);
    const GeoDegrees geo = GaussKruegerToGeo(b.rechtswert, b.hochwert, BesselEllipsoid);
    EXPECT_TRUE(std::isnan(geo.lat.value));
    EXPECT_TRUE(std::isnan(geo.lon.value));
  }
}

// The exact quarter meridian a E(e), E the complete elliptic integral of the second kind in
// the eccentricity, computed to 30 digits with mpmath's ellipe; PROJ's exact tmerc with k = 1
// on the same axes gives the same Hochwert at the pole to the micrometre.
TEST(QuarterMeridian, IsTheMeridianArcFromTheEquatorToThePole) {
  const double pole = DegToRad(90.0);
  const struct {
    Ellipsoid axes;
    double quarter;
  } cases[] = {
      {BesselEllipsoid, 10000855.7647713774},
      {Wgs84Ellipsoid, 10001965.7293165056},
      {{6371000.0, 6371000.0}, 10007543.398010286},  // a sphere: R pi / 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axes.b);
    EXPECT_NEAR(QuarterMeridian(c.axes), c.quarter, 1e-6);
    // The forward's series reaches the pole 4 micrometres beyond it.
    EXPECT_NEAR(GeoToGaussKrueger(LatLonRadians(pole, 0.1), c.axes, false).Hochwert, c.quarter,
                5e-6);
    // Up to a millimetre beyond it the inverse still finds the pole, then no more.
    EXPECT_EQ(GaussKruegerToGeo(500000.0, c.quarter + 0.9e-3, c.axes).lat.value, 90.0);
    EXPECT_EQ(GaussKruegerToGeo(500000.0, -c.quarter - 0.9e-3, c.axes).lat.value, -90.0);
    EXPECT_TRUE(std::isnan(GaussKruegerToGeo(500000.0, c.quarter + 1.1e-3, c.axes).lat.value));
  }
}

TEST(GaussKrueger, UnusableAxesGiveNaN) {
  // Negative, prolate (B > A) and non-finite axes describe no ellipsoid to project on.
  for (const Ellipsoid e :
       {Ellipsoid{-6377397.155, 6356078.96325}, Ellipsoid{6356078.0, 6377397.0},
        Ellipsoid{kNaN, 6356078.0}, Ellipsoid{kInf, 6356078.0}, Ellipsoid{6377397.155, -1.0}}) {
    SCOPED_TRACE(testing::Message() << e.a << " " << e.b);
    EXPECT_TRUE(std::isnan(GeoToGaussKrueger(LatLonRadians(0.9, 0.1), e, false).Rechtswert));
    EXPECT_TRUE(std::isnan(GaussKruegerToGeo(3.5e6, 5.5e6, e).lat.value));
  }
}

}  // namespace
}  // namespace vermatik
