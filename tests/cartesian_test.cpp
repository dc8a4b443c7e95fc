#include "geodesy/cartesian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "geodesy/datum_shift.h"
#include "tests/support/positions.h"

namespace vermatik {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;
// Reference values are given to the millimetre and 1e-7 degrees.
constexpr double kLengthTolerance = 1e-3;
constexpr double kAngleTolerance = 1e-7;
// Going there and back loses far less: 1e-9 degrees and 0.1 mm is the stated accuracy.
constexpr double kRoundTripAngle = 1e-9;
constexpr double kRoundTripLength = 1e-4;

double Degrees(double radians) { return radians * 180.0 / kPi; }

void ExpectNear(Cartesian got, Cartesian want, double tolerance) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

void ExpectAllNaN(GeoRadians geo) {
  EXPECT_TRUE(std::isnan(geo.lon.value));
  EXPECT_TRUE(std::isnan(geo.lat.value));
  EXPECT_TRUE(std::isnan(geo.height));
}

void ExpectAllNaN(Cartesian xyz) {
  EXPECT_TRUE(std::isnan(xyz.x));
  EXPECT_TRUE(std::isnan(xyz.y));
  EXPECT_TRUE(std::isnan(xyz.z));
}

struct GeoCase {
  double lonDeg;
  double latDeg;
  double height;
  Cartesian xyz;
};

// On Bessel's axes; PROJ's geocentric conversion (cct +proj=cart +a=6377397.155
// +b=6356078.96325) gives the same to 0.1 mm. The last lies at X < 0 (Sydney).
constexpr GeoCase kBesselCases[] = {
    {7.0, 50.0, 0.0, {4076747.720, 500561.679, 4862294.250}},
    {13.4, 52.5, 100.0, {3784637.761, 901627.894, 5036429.257}},
    {151.0, -33.0, 10.0, {-4682579.353, 2595596.119, -3453622.734}},
};

TEST(GeoToCartesian, ReferencePoints) {
  for (const GeoCase& c : kBesselCases) {
    SCOPED_TRACE(testing::Message() << c.lonDeg << ", " << c.latDeg);
    ExpectNear(
        GeoToCartesian(ToRadians(LatLonDegrees(c.latDeg, c.lonDeg, c.height)), BesselEllipsoid),
        c.xyz, kLengthTolerance);
  }
}

TEST(CartesianToGeo, ReferencePoints) {
  for (const GeoCase& c : kBesselCases) {
    SCOPED_TRACE(testing::Message() << c.lonDeg << ", " << c.latDeg);
    const GeoRadians geo = CartesianToGeo(
        GeoToCartesian(ToRadians(LatLonDegrees(c.latDeg, c.lonDeg, c.height)), BesselEllipsoid),
        BesselEllipsoid);
    EXPECT_NEAR(Degrees(geo.lon.value), c.lonDeg, kRoundTripAngle);  // X < 0 keeps its quadrant
    EXPECT_NEAR(Degrees(geo.lat.value), c.latDeg, kRoundTripAngle);
    EXPECT_NEAR(geo.height, c.height, kRoundTripLength);
  }
  const GeoRadians equator = CartesianToGeo({BesselEllipsoid.a, 0.0, 0.0}, BesselEllipsoid);
  EXPECT_EQ(equator.lon.value, 0.0);
  EXPECT_EQ(equator.lat.value, 0.0);
  EXPECT_EQ(equator.height, 0.0);
}

// The origin and a point on each axis pin the translation and each rotation term with its
// sign. The values are PROJ's seven-parameter step in the position-vector convention, as
// geodesy/datum_shift.h states it: cct -d 9 +proj=helmert +x=-585.7 +y=-87 +z=-409.2
// +rx=-0.524 +ry=-0.155 +rz=2.822 +s=-8.78 +convention=position_vector.
TEST(GpsToBessel, SignConventions) {
  constexpr double r = 1e6;
  const struct {
    Cartesian gps;
    Cartesian bessel;
  } cases[] = {
      {{0.0, 0.0, 0.0}, {-585.7, -87.0, -409.2}},
      {{r, 0.0, 0.0}, {999405.520000000, -73.318678042, -408.448545392}},
      {{0.0, r, 0.0}, {-599.381321958, 999904.220000000, -411.740401384}},
      {{0.0, 0.0, r}, {-586.451454608, -84.459598616, 999582.020000000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gps.x << " " << c.gps.y << " " << c.gps.z);
    ExpectNear(GpsToBessel(c.gps), c.bessel, 1e-8);
  }
}

// PROJ's pipeline of the same steps gives these values: cart on WGS84 (+a=6378137
// +b=6356752.31425), the helmert step above, cart inverted on Bessel's axes.
TEST(GpsToBessel, GpsPositionToBesselChain) {
  const Cartesian gps = GeoToCartesian(ToRadians(LatLonDegrees(50.0, 7.0)), Wgs84Ellipsoid);
  ExpectNear(gps, {4077244.695, 500622.700, 4862789.038}, kLengthTolerance);
  const Cartesian bessel = GpsToBessel(gps);
  ExpectNear(bessel, {4076612.694, 500599.440, 4862338.935}, kLengthTolerance);
  const GeoRadians geo = CartesianToGeo(bessel, BesselEllipsoid);
  EXPECT_NEAR(Degrees(geo.lat.value), 50.0011497, kAngleTolerance);
  EXPECT_NEAR(Degrees(geo.lon.value), 7.0007524, kAngleTolerance);
  EXPECT_NEAR(geo.height, -48.956, kLengthTolerance);
}

TEST(Cartesian, RoundTripInsideGermany) {
  for (double lat = 47.0; lat <= 55.0; lat += 0.5) {
    for (double lon = 5.5; lon <= 15.5; lon += 0.5) {
      for (const double height : {-400.0, 0.0, 123.4, 2962.0, 12000.0}) {
        const GeoRadians geo = CartesianToGeo(
            GeoToCartesian(ToRadians(LatLonDegrees(lat, lon, height)), BesselEllipsoid),
            BesselEllipsoid);
        ASSERT_NEAR(Degrees(geo.lon.value), lon, kRoundTripAngle)
            << lat << ", " << lon << ", " << height;
        ASSERT_NEAR(Degrees(geo.lat.value), lat, kRoundTripAngle)
            << lat << ", " << lon << ", " << height;
        ASSERT_NEAR(geo.height, height, kRoundTripLength) << lat << ", " << lon << ", " << height;
      }
    }
  }
}

// The latitude by the program's historic method, a fixed-point iteration from 50 degrees until
// two iterates agree: the reference for the closed steps that replaced it.
double HistoricLatitude(Cartesian xyz, Ellipsoid e) {
  const double e2 = (e.a * e.a - e.b * e.b) / (e.a * e.a);
  const double p = std::hypot(xyz.x, xyz.y);
  double phi = 0.8726646259971648;
  for (int pass = 0; pass < 50; ++pass) {  // alternating neighbours end it too
    const double previous = phi;
    const double n = e.a / std::sqrt(1.0 - e2 * std::sin(previous) * std::sin(previous));
    phi = std::atan(xyz.z / p / (1.0 - e2 * n * std::cos(previous) / p));
    if (phi == previous) break;
  }
  return phi;
}

TEST(CartesianToGeo, AgreesWithTheHistoricIteration) {
  // Within 1e-11 degrees of the latitude the program always gave, and its height (computed
  // from that latitude) within 0.01 mm, from the deep inside to 10 000 km up, on both datums.
  for (const Ellipsoid e : {BesselEllipsoid, Wgs84Ellipsoid}) {
    for (double lat = -89.75; lat < 90.0; lat += 2.5) {
      for (double lon = -179.0; lon < 180.0; lon += 29.0) {
        for (const double height : {-3e6, -1e6, -400.0, 0.0, 2962.0, 1e5, 1e7}) {
          const Cartesian xyz = GeoToCartesian(ToRadians(LatLonDegrees(lat, lon, height)), e);
          const GeoRadians geo = CartesianToGeo(xyz, e);
          const double want = HistoricLatitude(xyz, e);
          const double s = std::sin(want);
          const double wantHeight = std::hypot(xyz.x, xyz.y) * std::cos(want) + xyz.z * s -
                                    e.a * std::sqrt(1.0 - (1.0 - e.b * e.b / (e.a * e.a)) * s * s);
          SCOPED_TRACE(testing::Message() << lat << ", " << lon << ", " << height);
          ASSERT_NEAR(Degrees(geo.lat.value), Degrees(want), 1e-11);
          ASSERT_NEAR(geo.height, wantHeight, 1e-5);
        }
      }
    }
  }
}

TEST(CartesianToGeo, AlternatingIteratesStillEnd) {
  // Regression: here the latitude iteration swings between two neighbouring doubles for ever;
  // the pass limit ends it with either, both right.
  const double lon = -2.5739669678583206;
  const double lat = 0.88520005245795119;
  const double height = 186.52152763739127;
  const GeoRadians geo = CartesianToGeo(
      GeoToCartesian(LatLonRadians(lat, lon, height), BesselEllipsoid), BesselEllipsoid);
  EXPECT_NEAR(geo.lat.value, lat, 4e-16);
  EXPECT_NEAR(geo.lon.value, lon, 4e-16);
  EXPECT_NEAR(geo.height, height, 1e-8);
}

TEST(CartesianToGeo, PolarAxisAndCentre) {
  const double b = BesselEllipsoid.b;
  struct AxisCase {
    Cartesian xyz;
    double lat;
    double height;
  };
  for (const AxisCase& c :
       {AxisCase{{0.0, 0.0, b}, kPi / 2.0, 0.0}, AxisCase{{-0.0, 0.0, b + 250.0}, kPi / 2.0, 250.0},
        AxisCase{{0.0, -0.0, -b - 100.0}, -kPi / 2.0, 100.0},
        AxisCase{{1e-12, 0.0, b}, kPi / 2.0, 0.0},  // a picometre off
        AxisCase{{0.0, 0.0, 0.0}, 0.0, -BesselEllipsoid.a}}) {
    SCOPED_TRACE(testing::Message() << c.xyz.x << " " << c.xyz.z);
    const GeoRadians geo = CartesianToGeo(c.xyz, BesselEllipsoid);
    EXPECT_EQ(geo.lat.value, c.lat);
    EXPECT_EQ(geo.lon.value, 0.0);
    EXPECT_NEAR(geo.height, c.height, 1e-6);
  }
  // A micrometre off the axis the iteration runs and stays on the right pole: the colatitude
  // is the distance over the polar radius of curvature A^2 / B.
  const GeoRadians near = CartesianToGeo({1e-6, 0.0, b}, BesselEllipsoid);
  EXPECT_NEAR(near.lat.value, kPi / 2.0 - 1e-6 * b / (BesselEllipsoid.a * BesselEllipsoid.a),
              1e-15);
  EXPECT_NEAR(near.height, 0.0, 1e-6);
}

TEST(Cartesian, ZeroAxisSelectsBessel) {
  const Cartesian bessel = GeoToCartesian(LatLonRadians(0.87, 0.12, 300.0), BesselEllipsoid);
  for (const Ellipsoid e : {Ellipsoid{0.0, 6356752.0}, Ellipsoid{6378137.0, -0.0}}) {
    const Cartesian xyz = GeoToCartesian(LatLonRadians(0.87, 0.12, 300.0), e);
    EXPECT_EQ(xyz.x, bessel.x);
    EXPECT_EQ(xyz.y, bessel.y);
    EXPECT_EQ(xyz.z, bessel.z);
    const GeoRadians geo = CartesianToGeo(bessel, e);
    const GeoRadians want = CartesianToGeo(bessel, BesselEllipsoid);
    EXPECT_EQ(geo.lat.value, want.lat.value);
    EXPECT_EQ(geo.height, want.height);
  }
}

TEST(Cartesian, NonFiniteInputAndUnusableAxes) {
  for (const double bad : {kNaN, kInf, -kInf}) {
    SCOPED_TRACE(bad);
    ExpectAllNaN(GeoToCartesian(LatLonRadians(0.8, bad), BesselEllipsoid));
    ExpectAllNaN(GeoToCartesian(LatLonRadians(bad, 0.1), BesselEllipsoid));
    ExpectAllNaN(GeoToCartesian(LatLonRadians(0.8, 0.1, bad), BesselEllipsoid));
    ExpectAllNaN(CartesianToGeo({bad, 1.0, 1.0}, BesselEllipsoid));
    ExpectAllNaN(CartesianToGeo({1.0, bad, 1.0}, BesselEllipsoid));
    ExpectAllNaN(CartesianToGeo({1.0, 1.0, bad}, BesselEllipsoid));
  }
  for (const Ellipsoid e : {Ellipsoid{-6377397.155, 6356078.96325}, Ellipsoid{6356078.0, 6377397.0},
                            Ellipsoid{kNaN, 6356078.0}, Ellipsoid{6377397.155, kInf}}) {
    SCOPED_TRACE(testing::Message() << e.a << " " << e.b);
    ExpectAllNaN(GeoToCartesian(LatLonRadians(0.8, 0.1), e));
    ExpectAllNaN(CartesianToGeo({4e6, 5e5, 4.8e6}, e));
  }
}

TEST(CartesianToGeo, HugeAndDeepPointsReturn) {
  // Far out the latitude is the geocentric one and the height the distance less A.
  const GeoRadians far = CartesianToGeo({1e300, 0.0, 0.0}, BesselEllipsoid);
  EXPECT_EQ(far.lat.value, 0.0);
  EXPECT_DOUBLE_EQ(far.height, 1e300);
  const GeoRadians corner = CartesianToGeo({1e308, 1e308, 1e308}, BesselEllipsoid);
  EXPECT_NEAR(corner.lon.value, kPi / 4.0, 1e-15);
  EXPECT_NEAR(corner.lat.value, std::atan(1.0 / std::sqrt(2.0)), 1e-15);
  EXPECT_TRUE(std::isfinite(corner.height));
  // Near the centre the answer has no meaning, but it is finite and comes back.
  for (const Cartesian deep : {Cartesian{1000.0, 0.0, 1000.0}, Cartesian{1e-300, 0.0, 1.0},
                               Cartesian{4e4, 3e4, -2e4}, Cartesian{5e-324, 0.0, 5e-324}}) {
    SCOPED_TRACE(deep.x);
    const GeoRadians geo = CartesianToGeo(deep, BesselEllipsoid);
    EXPECT_TRUE(std::isfinite(geo.lat.value));
    EXPECT_TRUE(std::isfinite(geo.height));
  }
}

}  // namespace
}  // namespace vermatik
