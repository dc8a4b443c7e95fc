// The converter computes as the main window does, given the window the converter's Bessel
// 1841 axes: with the seven parameters its geographic and cartesian numbers for a GPS,
// geographic, grid or cartesian input are the window's to the last bit, its Gauss-Krueger
// values (the exact projection beside the window's series) the window's within the series'
// accuracy. Heights on geographic and grid lines pass unchanged; the window shows the
// ellipsoidal Bessel height, which the converter gives where X/Y/Z is on one side.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "converter/system_conversion.h"
#include "engine/beta2007_grid.h"
#include "engine/etrs89_utm.h"
#include "engine/main_conversions.h"
#include "geodesy/ellipsoid.h"
#include "state/coordinate_state.h"
#include "tests/scratch_dir.h"
#include "tests/support/positions.h"
#include "tests/support/small_ntv2_grid.h"
#include "tests/support/system_values.h"

namespace vermatik {
namespace {

// The window's series beside the exact projection: within its strip, and 1.5 to 3 degrees
// out in the neighbouring one (metres).
constexpr double kSeriesInStrip = 0.0001;
constexpr double kSeriesInNeighbour = 0.003;

SystemValues Converted(System from, System to, SystemValues in, bool neighbour = false) {
  const ConversionSettings s{from, to, DatumShift::Helmert, neighbour, std::nullopt, std::nullopt};
  SystemValues out;
  EXPECT_EQ(ConvertPosition(s, nullptr, in, out).reason, "");
  return out;
}

TEST(ConverterLikeTheWindow, GeographicInputWithAndWithoutGps) {
  for (double lat = 47.0; lat <= 55.5; lat += 0.77) {
    for (double lon = 5.5; lon <= 15.5; lon += 0.61) {
      for (const bool gps : {false, true}) {
        for (const bool neighbour : {false, true}) {
          SCOPED_TRACE(std::to_string(lat) + " " + std::to_string(lon));
          const Conversion window = ConvertDecimal(
              LatLonDegrees(lat, lon, 310.0), {false, false, gps, neighbour}, Bessel1841Ellipsoid);
          ASSERT_EQ(window.error, ConversionError::kNone);
          const ConvertedPosition& w = window.position;
          const System from = gps ? System::Gps : System::Geo;
          const SystemValues in = DegreesLine(lat, lon, 310.0, true);
          const SystemValues geo = Converted(from, System::Geo, in);
          EXPECT_EQ(geo.lat.value, w.geo.lat.value);
          EXPECT_EQ(geo.lon.value, w.geo.lon.value);
          EXPECT_EQ(geo.height, 310.0);
          const SystemValues gk = Converted(from, System::Gk, in, neighbour);
          const double series = neighbour ? kSeriesInNeighbour : kSeriesInStrip;
          EXPECT_NEAR(gk.grid.easting, w.grid.Rechtswert, series);
          EXPECT_NEAR(gk.grid.northing, w.grid.Hochwert, series);
          EXPECT_EQ(gk.height, 310.0);
          const SystemValues xyz = Converted(from, System::Xyz, in);
          EXPECT_EQ(xyz.xyz.x, w.xyz.x);
          EXPECT_EQ(xyz.xyz.y, w.xyz.y);
          EXPECT_EQ(xyz.xyz.z, w.xyz.z);
        }
      }
    }
  }
}

TEST(ConverterLikeTheWindow, CartesianAndGridInput) {
  for (double lat = 47.0; lat <= 55.5; lat += 1.1) {
    for (double lon = 5.5; lon <= 15.5; lon += 0.9) {
      const Conversion start =
          ConvertDecimal(LatLonDegrees(lat, lon, 120.0), {}, Bessel1841Ellipsoid);
      const ConvertedPosition& p = start.position;
      for (const bool gps : {false, true}) {
        const Conversion window = ConvertCartesian(
            p.xyz.x / 1000.0, p.xyz.y / 1000.0, p.xyz.z / 1000.0, gps, false, Bessel1841Ellipsoid);
        ASSERT_EQ(window.error, ConversionError::kNone);
        const System from = gps ? System::XyzGps : System::Xyz;
        const SystemValues in = CartesianLine(p.xyz.x / 1000.0 * 1000.0, p.xyz.y / 1000.0 * 1000.0,
                                              p.xyz.z / 1000.0 * 1000.0);
        const SystemValues geo = Converted(from, System::Geo, in);
        EXPECT_EQ(geo.lat.value, window.position.geo.lat.value);
        EXPECT_EQ(geo.lon.value, window.position.geo.lon.value);
        EXPECT_EQ(geo.height, window.position.geo.height);
        const SystemValues gk = Converted(from, System::Gk, in);
        EXPECT_NEAR(gk.grid.easting, window.position.grid.Rechtswert, kSeriesInStrip);
        EXPECT_NEAR(gk.grid.northing, window.position.grid.Hochwert, kSeriesInStrip);
        EXPECT_EQ(gk.height, window.position.geo.height);
      }
      const Conversion grid = ConvertGaussKrueger(
          p.grid.Rechtswert / 1000.0, p.grid.Hochwert / 1000.0, 120.0, Bessel1841Ellipsoid);
      ASSERT_EQ(grid.error, ConversionError::kNone);
      const SystemValues in = GridLine(p.grid.Rechtswert / 1000.0 * 1000.0,
                                       p.grid.Hochwert / 1000.0 * 1000.0, 120.0, true);
      // Degrees for the series' tenth of a millimetre.
      const SystemValues geo = Converted(System::Gk, System::Geo, in);
      EXPECT_NEAR(geo.lat.value, grid.position.geo.lat.value, 1e-9);
      EXPECT_NEAR(geo.lon.value, grid.position.geo.lon.value, 1e-9);
      EXPECT_EQ(geo.height, 120.0);
      const SystemValues xyz = Converted(System::Gk, System::Xyz, in);
      EXPECT_NEAR(xyz.xyz.x, grid.position.xyz.x, kSeriesInStrip);
      EXPECT_NEAR(xyz.xyz.z, grid.position.xyz.z, kSeriesInStrip);
    }
  }
}

// GpsShift=BETA2007: inside the grid the window's GPS input gives the converter's beta2007
// numbers, to the last bit; outside it the conversion is refused, as the converter refuses it.
TEST(ConverterLikeTheWindow, GpsShiftBeta2007) {
  std::string error;
  const std::unique_ptr<Beta2007Grid> grid = Beta2007Grid::Open(error);
  ASSERT_TRUE(grid) << error;
  GeographicSwitches gpsOnGrid;
  gpsOnGrid.gps = true;
  gpsOnGrid.gpsShift = GpsShiftMethod::kBeta2007;
  const ConversionSettings beta{System::Gps, System::Gk,   DatumShift::Beta2007,
                                false,       std::nullopt, std::nullopt};
  for (const auto& [lat, lon] : {std::pair{50.0, 7.0}, {52.52, 13.405}, {47.5, 10.0}}) {
    const Conversion window =
        ConvertDecimal(LatLonDegrees(lat, lon, 80.0), gpsOnGrid, Bessel1841Ellipsoid);
    ASSERT_EQ(window.error, ConversionError::kNone);
    SystemValues gk;
    ASSERT_EQ(ConvertPosition(beta, grid.get(), DegreesLine(lat, lon, 80.0, true), gk).reason, "");
    EXPECT_NEAR(window.position.grid.Rechtswert, gk.grid.easting, kSeriesInStrip);
    EXPECT_NEAR(window.position.grid.Hochwert, gk.grid.northing, kSeriesInStrip);
    EXPECT_EQ(gk.height, 80.0);  // a line's height passes
    // The window's Bessel height and X/Y/Z: the grid holds no heights, the seven parameters
    // give the ellipsoidal height, as the converter's X/Y/Z through the grid takes it.
    const Conversion seven = ConvertDecimal(LatLonDegrees(lat, lon, 80.0),
                                            {false, false, true, false}, Bessel1841Ellipsoid);
    EXPECT_EQ(window.position.geo.height, seven.position.geo.height);
    EXPECT_NEAR(window.position.geo.height, 80.0 - 47.0, 10.0);  // the datums part by 40 to 55 m
    const ConversionSettings betaXyz{System::Gps, System::Xyz,  DatumShift::Beta2007,
                                     false,       std::nullopt, std::nullopt};
    SystemValues xyz;
    ASSERT_EQ(ConvertPosition(betaXyz, grid.get(), DegreesLine(lat, lon, 80.0, true), xyz).reason,
              "");
    EXPECT_EQ(window.position.xyz.x, xyz.xyz.x);
    EXPECT_EQ(window.position.xyz.y, xyz.xyz.y);
    EXPECT_EQ(window.position.xyz.z, xyz.xyz.z);
    EXPECT_LT(std::hypot(xyz.xyz.x - seven.position.xyz.x, xyz.xyz.y - seven.position.xyz.y,
                         xyz.xyz.z - seven.position.xyz.z),
              5.0);  // the two shifts within metres of each other

    // The same point typed as GPS cartesian coordinates goes through the grid as well.
    const Conversion wgs = ConvertDecimal(LatLonDegrees(lat, lon, 80.0), {}, Wgs84Ellipsoid);
    const Conversion cartesian = ConvertCartesian(
        wgs.position.xyz.x / 1000.0, wgs.position.xyz.y / 1000.0, wgs.position.xyz.z / 1000.0, true,
        false, Bessel1841Ellipsoid, GpsShiftMethod::kBeta2007);
    ASSERT_EQ(cartesian.error, ConversionError::kNone);
    EXPECT_NEAR(cartesian.position.grid.Rechtswert, gk.grid.easting, kSeriesInStrip);
    EXPECT_NEAR(cartesian.position.grid.Hochwert, gk.grid.northing, kSeriesInStrip);
    EXPECT_NEAR(cartesian.position.geo.height, window.position.geo.height, 1e-6);
  }
  // Oslo: refused, typed as degrees or as X/Y/Z; the seven parameters convert it.
  EXPECT_EQ(ConvertDecimal(LatLonDegrees(59.91, 10.75), gpsOnGrid, BesselEllipsoid).error,
            ConversionError::kOutsideGrid);
  GeographicSwitches helmert = gpsOnGrid;
  helmert.gpsShift = GpsShiftMethod::kHelmert;
  EXPECT_EQ(ConvertDecimal(LatLonDegrees(59.91, 10.75), helmert, BesselEllipsoid).error,
            ConversionError::kNone);
  const Conversion oslo = ConvertDecimal(LatLonDegrees(59.91, 10.75), {}, Wgs84Ellipsoid);
  EXPECT_EQ(ConvertCartesian(oslo.position.xyz.x / 1000.0, oslo.position.xyz.y / 1000.0,
                             oslo.position.xyz.z / 1000.0, true, false, BesselEllipsoid,
                             GpsShiftMethod::kBeta2007)
                .error,
            ConversionError::kOutsideGrid);
}

// GpsGrid names the grid as --grid FILE names the converter's: the window's GPS input through
// a small grid the test writes gives the converter's numbers through the same file, and a
// position outside that grid (which BeTA2007 covers) is refused by both.
class ConverterLikeTheWindowOnANamedGrid : public ScratchDirTest {
 protected:
  void TearDown() override {
    ResetCoordinateState();
    ScratchDirTest::TearDown();
  }
};

TEST_F(ConverterLikeTheWindowOnANamedGrid, GpsGridIsTheConvertersGrid) {
  WriteBytes("land.gsb", SmallNtv2Grid(false));
  std::string error;
  const std::unique_ptr<Beta2007Grid> grid = Beta2007Grid::OpenFile(dir_ + "/land.gsb", error);
  ASSERT_TRUE(grid) << error;
  State().GpsGrid = "land.gsb";
  GeographicSwitches gpsOnGrid;
  gpsOnGrid.gps = true;
  gpsOnGrid.gpsShift = GpsShiftMethod::kBeta2007;
  const ConversionSettings named{System::Gps, System::Xyz,  DatumShift::Beta2007,
                                 false,       std::nullopt, std::nullopt};
  for (const auto& [lat, lon] : {std::pair{51.0, 8.5}, {50.2, 7.3}, {51.9, 9.8}}) {
    const Conversion window =
        ConvertDecimal(LatLonDegrees(lat, lon, 80.0), gpsOnGrid, Bessel1841Ellipsoid);
    ASSERT_EQ(window.error, ConversionError::kNone);
    SystemValues xyz;
    ASSERT_EQ(ConvertPosition(named, grid.get(), DegreesLine(lat, lon, 80.0, true), xyz).reason,
              "");
    EXPECT_EQ(window.position.xyz.x, xyz.xyz.x);
    EXPECT_EQ(window.position.xyz.y, xyz.xyz.y);
    EXPECT_EQ(window.position.xyz.z, xyz.xyz.z);
  }
  EXPECT_EQ(ConvertDecimal(LatLonDegrees(50.5, 12.0), gpsOnGrid, Bessel1841Ellipsoid).error,
            ConversionError::kOutsideGrid);
  SystemValues outside;
  EXPECT_NE(ConvertPosition(named, grid.get(), DegreesLine(50.5, 12.0, 0.0, true), outside).reason,
            "");
}

// The frame "ETRS89 / UTM" is `vermatik-convert -t utm` of the input the window converted,
// whatever form it was typed in, with either shift, to the millimetre (the Gauss-Krueger
// input's series leaves a tenth of one); and typed UTM gives the converter's `-f utm`.
TEST(ConverterLikeTheWindow, FrameIsTheConvertersUtm) {
  std::string error;
  const std::unique_ptr<Beta2007Grid> grid = Beta2007Grid::Open(error);
  ASSERT_TRUE(grid) << error;
  constexpr double kMillimetre = 0.001;
  for (const GpsShiftMethod method : {GpsShiftMethod::kHelmert, GpsShiftMethod::kBeta2007}) {
    const DatumShift shift = method == GpsShiftMethod::kHelmert ? DatumShift::Helmert
                                                                : DatumShift::Beta2007;
    const auto toUtm = [&](System from, SystemValues in) {
      const ConversionSettings s{from, System::Utm, shift, false, std::nullopt, std::nullopt};
      SystemValues out;
      EXPECT_EQ(ConvertPosition(s, grid.get(), in, out).reason, "");
      return out;
    };
    const auto expectFrame = [&](const Conversion& window, const SystemValues& utm) {
      ASSERT_EQ(window.error, ConversionError::kNone);
      EXPECT_EQ(window.position.utm.zone, utm.zone);
      EXPECT_EQ(window.position.utm.south, utm.south);
      EXPECT_NEAR(window.position.utm.easting, utm.grid.easting, kMillimetre);
      EXPECT_NEAR(window.position.utm.northing, utm.grid.northing, kMillimetre);
    };
    for (double lat = 47.3; lat <= 55.0; lat += 1.3) {
      for (double lon = 5.9; lon <= 15.0; lon += 1.7) {
        SCOPED_TRACE(std::to_string(lat) + " " + std::to_string(lon));
        for (const bool gps : {false, true}) {
          const Conversion window = ConvertDecimal(LatLonDegrees(lat, lon, 450.0),
                                                   {false, false, gps, false, method},
                                                   Bessel1841Ellipsoid);
          expectFrame(window,
                      toUtm(gps ? System::Gps : System::Geo, DegreesLine(lat, lon, 450.0, true)));
          // The same position typed again in each of the window's other forms.
          const ConvertedPosition& p = window.position;
          expectFrame(
              ConvertGaussKrueger(p.grid.Rechtswert / 1000.0, p.grid.Hochwert / 1000.0,
                                  p.geo.height, Bessel1841Ellipsoid, method),
              toUtm(System::Gk, GridLine(p.grid.Rechtswert, p.grid.Hochwert, p.geo.height, true)));
          expectFrame(
              ConvertCartesian(p.xyz.x / 1000.0, p.xyz.y / 1000.0, p.xyz.z / 1000.0, false, false,
                               Bessel1841Ellipsoid, method),
              toUtm(System::Xyz, CartesianLine(p.xyz.x / 1000.0 * 1000.0, p.xyz.y / 1000.0 * 1000.0,
                                               p.xyz.z / 1000.0 * 1000.0)));
        }
        const Conversion wgs = ConvertDecimal(LatLonDegrees(lat, lon, 300.0), {}, Wgs84Ellipsoid);
        const ConvertedPosition& w = wgs.position;
        expectFrame(ConvertCartesian(w.xyz.x / 1000.0, w.xyz.y / 1000.0, w.xyz.z / 1000.0, true,
                                     false, Bessel1841Ellipsoid, method),
                    toUtm(System::XyzGps,
                          CartesianLine(w.xyz.x / 1000.0 * 1000.0, w.xyz.y / 1000.0 * 1000.0,
                                        w.xyz.z / 1000.0 * 1000.0)));

        // Typed UTM: the converter's degrees, grid values and the height as typed.
        const SystemValues utm = toUtm(System::Gps, DegreesLine(lat, lon));
        const Conversion typed = ConvertUtm(ReadUtmZoneField(std::to_string(utm.zone)),
                                            utm.grid.easting, utm.grid.northing, 120.0, false,
                                            Bessel1841Ellipsoid, method);
        ASSERT_EQ(typed.error, ConversionError::kNone);
        const SystemValues in =
            GridLine(utm.grid.easting, utm.grid.northing, 120.0, true, utm.zone);
        const ConversionSettings toGeo{System::Utm, System::Geo,  shift,
                                       false,       std::nullopt, std::nullopt};
        SystemValues geo;
        ASSERT_EQ(ConvertPosition(toGeo, grid.get(), in, geo).reason, "");
        EXPECT_NEAR(typed.position.geo.lat.value, geo.lat.value, 1e-9);
        EXPECT_NEAR(typed.position.geo.lon.value, geo.lon.value, 1e-9);
        EXPECT_EQ(typed.position.geo.height, 120.0);
        EXPECT_EQ(typed.position.utm.easting, utm.grid.easting);
        EXPECT_EQ(typed.position.utm.northing, utm.grid.northing);
      }
    }
  }
}

}  // namespace
}  // namespace vermatik
