// The exact transverse Mercator against PROJ's exact tmerc (Poder/Engsager) on several
// ellipsoids, scales and false origins and against PROJ's fixed test values, UTM's
// hemispheres, and the two UTM zone rules side by side.

#include "geodesy/transverse_mercator.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "geodesy/utm.h"
#include "geodesy/zones.h"

namespace vermatik {
namespace {

constexpr double kMetresPerDegree = 111320.0;  // of latitude, and at most of longitude

// A position as the tables give it, latitude first.
GeoDegrees LatLon(double lat, double lon) { return {LatitudeDegrees(lat), LongitudeDegrees(lon)}; }

// PROJ's tmerc from degrees.
class ProjTmerc {
 public:
  explicit ProjTmerc(const std::string& def) {
    context_ = proj_context_create();
    const std::string pipeline =
        "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step " + def;
    pj_ = proj_create(context_, pipeline.c_str());
  }
  ~ProjTmerc() {
    proj_destroy(pj_);
    proj_context_destroy(context_);
  }
  ProjTmerc(const ProjTmerc&) = delete;
  ProjTmerc& operator=(const ProjTmerc&) = delete;
  bool ok() const { return pj_ != nullptr; }
  PJ_COORD Forward(double lat, double lon) const {
    return proj_trans(pj_, PJ_FWD, proj_coord(lon, lat, 0, 0));
  }

 private:
  PJ_CONTEXT* context_ = nullptr;
  PJ* pj_ = nullptr;
};

struct ProjectionCase {
  const char* name;
  const char* proj;  // PROJ's definition of the same projection
  Ellipsoid ellipsoid;
  double scale, lon0, falseEasting, falseNorthing;
  double reach;  // degrees from the central meridian
};

// Forward against PROJ, and our inverse of our forward, over every latitude within the reach.
TEST(TransverseMercator, AgreesWithProjsExactTmercOnAnyEllipsoid) {
  const ProjectionCase cases[] = {
      {"Gauss-Krueger strip 3 on Bessel 1841",
       "+proj=tmerc +ellps=bessel +k=1 +lon_0=9 +x_0=3500000", Bessel1841Ellipsoid, 1.0, 9.0,
       3500000.0, 0.0, 4.5},
      {"UTM 32 on GRS80", "+proj=tmerc +ellps=GRS80 +k=0.9996 +lon_0=9 +x_0=500000", Grs80Ellipsoid,
       0.9996, 9.0, 500000.0, 0.0, 7.0},
      {"UTM 34 south", "+proj=tmerc +ellps=GRS80 +k=0.9996 +lon_0=21 +x_0=500000 +y_0=10000000",
       Grs80Ellipsoid, 0.9996, 21.0, 500000.0, 10000000.0, 7.0},
      {"International 1924, another scale and origin",
       "+proj=tmerc +ellps=intl +k=0.9999 +lon_0=-73.5 +x_0=304800 +y_0=-100000",
       {6378388.0, 6378388.0 * (1.0 - 1.0 / 297.0)},
       0.9999,
       -73.5,
       304800.0,
       -100000.0,
       7.0},
  };
  for (const ProjectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ProjTmerc proj(c.proj);
    ASSERT_TRUE(proj.ok());
    const TransverseMercator tm =
        MakeTransverseMercator(c.ellipsoid, c.scale, c.falseEasting, c.falseNorthing);
    double worstForward = 0.0;
    double worstInverse = 0.0;
    const double south = c.falseNorthing > 0.0 ? -89.9 : 0.0;
    const double north = c.falseNorthing > 0.0 ? 0.0 : 89.9;
    for (double lat = south; lat <= north; lat += 0.37) {
      for (double d = -c.reach; d <= c.reach; d += c.reach / 16.0) {
        const double lon = c.lon0 + d;
        const GridMetres ours = TransverseMercatorForward(tm, LatLon(lat, lon), c.lon0);
        const PJ_COORD theirs = proj.Forward(lat, lon);
        worstForward = std::fmax(
            worstForward, std::hypot(ours.easting - theirs.xy.x, ours.northing - theirs.xy.y));
        const GeoDegrees back = TransverseMercatorInverse(tm, ours, c.lon0);
        worstInverse = std::fmax(worstInverse,
                                 std::hypot(back.lat.value - lat,
                                            (back.lon.value - lon) * std::cos(lat * M_PI / 180.0)) *
                                     kMetresPerDegree);
      }
    }
    std::printf("%s, within %.1f degrees: forward %.6f mm from PROJ, round trip %.6f mm\n", c.name,
                c.reach, worstForward * 1000.0, worstInverse * 1000.0);
    EXPECT_LT(worstForward, 1e-5);  // metres: a hundredth of a millimetre
    EXPECT_LT(worstInverse, 1e-5);
  }
}

// Fixed reference values, so that a change in PROJ itself cannot move the oracle: the tmerc
// and utm cases of PROJ's test/gie/builtins.gie with that file's own tolerances. Its tmerc
// digits are those of PROJ's older series (+approx today), hence 0.1 mm; the zone 32 case is
// the exact algorithm's, to 0.001 mm.
struct GieCase {
  const char* operation;
  int zone;         // 0: tmerc on GRS80, k = 1, lon_0 = 0, no false origin
  double lon, lat;  // degrees
  double easting, northing;
  double tolerance;  // metres
};

TEST(TransverseMercator, MeetsProjsBuiltinTestValues) {
  const GieCase cases[] = {
      {"+proj=tmerc +ellps=GRS80", 0, 2, 1, 222650.796795778, 110642.229411927, 1e-4},
      {"+proj=tmerc +ellps=GRS80", 0, 2, -1, 222650.796795778, -110642.229411927, 1e-4},
      {"+proj=tmerc +ellps=GRS80", 0, -2, 1, -222650.796795778, 110642.229411927, 1e-4},
      {"+proj=tmerc +ellps=GRS80", 0, -2, -1, -222650.796795778, -110642.229411927, 1e-4},
      // Zone 30's central meridian is 3 W: these lie 1 and 5 degrees from it, and two in the
      // south without the southern false northing (PROJ's utm without +south).
      {"+proj=utm +ellps=GRS80 +zone=30", 30, 2, 1, 1057002.405491298, 110955.141175949, 1e-4},
      {"+proj=utm +ellps=GRS80 +zone=30", 30, 2, -1, 1057002.405491298, -110955.141175949, 1e-4},
      {"+proj=utm +ellps=GRS80 +zone=30", 30, -2, 1, 611263.812278905, 110547.105696804, 1e-4},
      {"+proj=utm +ellps=GRS80 +zone=30", 30, -2, -1, 611263.812278905, -110547.105696804, 1e-4},
      {"+proj=utm +zone=32", 32, 12, 56, 687071.43910944, 6210141.32674801, 1e-6},
  };
  for (const GieCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.operation << " at " << c.lon << " " << c.lat);
    const double lon0 = c.zone == 0 ? 0.0 : UtmCentralMeridian(c.zone);
    const TransverseMercator tm =
        c.zone == 0 ? MakeTransverseMercator(Grs80Ellipsoid, 1.0, 0.0, 0.0)
                    : MakeTransverseMercator(Grs80Ellipsoid, 0.9996, 500000.0, 0.0);
    const GridMetres grid = TransverseMercatorForward(tm, LatLon(c.lat, c.lon), lon0);
    EXPECT_NEAR(grid.easting, c.easting, c.tolerance);
    EXPECT_NEAR(grid.northing, c.northing, c.tolerance);
  }
  // Its inverse cases, printed to 1e-9 degrees (0.1 mm).
  const struct {
    double easting, northing, lon, lat;
  } inverse[] = {
      {200, 100, 0.001796631, 0.000904369},
      {200, -100, 0.001796631, -0.000904369},
      {-200, 100, -0.001796631, 0.000904369},
      {-200, -100, -0.001796631, -0.000904369},
  };
  const TransverseMercator tm = MakeTransverseMercator(Grs80Ellipsoid, 1.0, 0.0, 0.0);
  for (const auto& c : inverse) {
    SCOPED_TRACE(testing::Message() << c.easting << " " << c.northing);
    const GeoDegrees back = TransverseMercatorInverse(tm, {c.easting, c.northing}, 0.0);
    EXPECT_NEAR(back.lon.value, c.lon, 0.6e-9);
    EXPECT_NEAR(back.lat.value, c.lat, 0.6e-9);
  }
}

TEST(TransverseMercator, PolesCentralMeridianAndWhatItRefuses) {
  const TransverseMercator tm = MakeTransverseMercator(Bessel1841Ellipsoid, 1.0, 500000.0, 0.0);
  const GridMetres onMeridian = TransverseMercatorForward(tm, LatLon(0.0, 9.0), 9.0);
  EXPECT_DOUBLE_EQ(onMeridian.easting, 500000.0);
  EXPECT_DOUBLE_EQ(onMeridian.northing, 0.0);
  const GridMetres pole = TransverseMercatorForward(tm, LatLon(90.0, 40.0), 9.0);
  EXPECT_DOUBLE_EQ(pole.easting, 500000.0);
  EXPECT_NEAR(pole.northing, 10000855.76, 0.01);  // Bessel's quarter meridian
  EXPECT_NEAR(TransverseMercatorInverse(tm, pole, 9.0).lat.value, 90.0, 1e-9);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::isnan(TransverseMercatorForward(tm, LatLon(90.5, 9.0), 9.0).easting));
  EXPECT_TRUE(std::isnan(TransverseMercatorForward(tm, LatLon(50.0, inf), 9.0).northing));
  EXPECT_TRUE(std::isnan(TransverseMercatorForward(tm, LatLon(nan, 9.0), 9.0).easting));
  EXPECT_TRUE(std::isnan(TransverseMercatorInverse(tm, {500000.0, 1e9}, 9.0).lat.value));
  EXPECT_TRUE(std::isnan(TransverseMercatorInverse(tm, {nan, 0.0}, 9.0).lon.value));
  const TransverseMercator bad = MakeTransverseMercator({1.0, 2.0}, 1.0, 0.0, 0.0);
  EXPECT_TRUE(std::isnan(TransverseMercatorForward(bad, LatLon(50.0, 9.0), 9.0).easting));
  EXPECT_TRUE(std::isnan(TransverseMercatorInverse(bad, {0.0, 0.0}, 9.0).lat.value));
}

TEST(Utm, HemispheresAndTheSouthernFalseNorthing) {
  const UtmCoordinates cape = LatLonToUtm(LatLon(-33.9, 18.4), 34);
  EXPECT_TRUE(cape.south);
  EXPECT_NEAR(cape.easting, 259583.222, 0.001);  // GeoConvert: 34s 259583.222 6245888.045
  EXPECT_NEAR(cape.northing, 6245888.046, 0.001);
  const GeoDegrees back = UtmToLatLon(cape);
  EXPECT_NEAR(back.lat.value, -33.9, 1e-11);
  EXPECT_NEAR(back.lon.value, 18.4, 1e-11);
  const UtmCoordinates equator = LatLonToUtm(LatLon(0.0, 9.0), 32);
  EXPECT_FALSE(equator.south);
  EXPECT_DOUBLE_EQ(equator.northing, 0.0);
  EXPECT_FALSE(LatLonToUtm(LatLon(-0.0, 9.0), 32).south);
  EXPECT_TRUE(std::isnan(LatLonToUtm(LatLon(50.0, 9.0), 61).easting));
  EXPECT_TRUE(std::isnan(UtmToLatLon({0, false, 500000.0, 0.0}).lat.value));
}

// The converter's floor rule and the window's label rule differ on the zone edges.
TEST(UtmZones, FloorRuleBesideTheWindowsLabelRule) {
  const struct {
    double lon;
    int floorZone;
    const char* label;  // at 50 N
  } cases[] = {
      {5.999, 31, "31 U"},  {6.0, 32, "32 U"},  {6.001, 32, "32 U"},
      {11.999, 32, "32 U"}, {12.0, 33, "32 U"}, {12.001, 33, "33 U"},
      {-180.0, 1, "60 U"},  {180.0, 1, "60 U"}, {539.0, 60, "60 U"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lon);
    EXPECT_EQ(UtmZoneOf(LongitudeDegrees(c.lon)), c.floorZone);
    EXPECT_EQ(UtmZoneLabel(LatLon(50.0, c.lon)), c.label);
  }
  EXPECT_EQ(UtmZoneOf(LongitudeDegrees(std::nan(""))), 0);
  // Beyond 2^53 degrees adding 180 is lost: the turns are taken off first.
  EXPECT_EQ(UtmZoneOf(LongitudeDegrees(1e300)), 31);   // 1e300 is a whole number of turns
  EXPECT_EQ(UtmZoneOf(LongitudeDegrees(1e20)), 17);    // 280 degrees beyond its turns
  EXPECT_EQ(UtmZoneOf(LongitudeDegrees(0x1p60)), 53);  // 136 degrees
  // Just below a whole turn is just west of the zero meridian: zone 30 (adding 180 before
  // taking the turn off rounded it onto zone 31's edge).
  EXPECT_EQ(UtmZoneOf(LongitudeDegrees(std::nextafter(360.0, 0.0))), 30);
  EXPECT_EQ(UtmZoneOf(LongitudeDegrees(std::nextafter(-360.0, 0.0))), 31);
}

}  // namespace
}  // namespace vermatik
