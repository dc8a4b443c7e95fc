// The converter computes as the main window does: with the seven parameters, every number it
// gives for a GPS, geographic, grid or cartesian input is the window's, to the last bit.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "convert/main_conversions.h"
#include "convert/beta2007_grid.h"
#include "converter/system_conversion.h"
#include "geodesy/ellipsoid.h"

namespace vermatik {
namespace {

SystemValues Converted(System from, System to, SystemValues in, bool neighbour = false) {
  const ConversionSettings s{from, to, DatumShift::Helmert, neighbour, std::nullopt, std::nullopt};
  SystemValues out;
  std::string error;
  EXPECT_TRUE(ConvertPosition(s, nullptr, in, out, error)) << error;
  return out;
}

TEST(ConverterLikeTheWindow, GeographicInputWithAndWithoutGps) {
  for (double lat = 47.0; lat <= 55.5; lat += 0.77) {
    for (double lon = 5.5; lon <= 15.5; lon += 0.61) {
      for (const bool gps : {false, true}) {
        for (const bool neighbour : {false, true}) {
          SCOPED_TRACE(std::to_string(lat) + " " + std::to_string(lon));
          const Conversion window =
              ConvertDecimal(lon, lat, 310.0, {false, false, gps, neighbour}, BesselEllipsoid);
          ASSERT_EQ(window.error, ConversionError::kNone);
          const ConvertedPosition& w = window.position;
          const System from = gps ? System::Gps : System::Geo;
          const SystemValues in{lat, lon, 310.0, true, 0};
          const SystemValues geo = Converted(from, System::Geo, in);
          EXPECT_EQ(geo.a, w.Breite);
          EXPECT_EQ(geo.b, w.Laenge);
          EXPECT_EQ(geo.c, w.Hoehe);
          const SystemValues gk = Converted(from, System::Gk, in, neighbour);
          EXPECT_EQ(gk.a, w.Rechtswert);
          EXPECT_EQ(gk.b, w.Hochwert);
          const SystemValues xyz = Converted(from, System::Xyz, in);
          EXPECT_EQ(xyz.a, w.X);
          EXPECT_EQ(xyz.b, w.Y);
          EXPECT_EQ(xyz.c, w.Z);
        }
      }
    }
  }
}

TEST(ConverterLikeTheWindow, CartesianAndGridInput) {
  for (double lat = 47.0; lat <= 55.5; lat += 1.1) {
    for (double lon = 5.5; lon <= 15.5; lon += 0.9) {
      const Conversion start = ConvertDecimal(lon, lat, 120.0, {}, BesselEllipsoid);
      const ConvertedPosition& p = start.position;
      for (const bool gps : {false, true}) {
        const Conversion window =
            ConvertCartesian(p.X / 1000.0, p.Y / 1000.0, p.Z / 1000.0, gps, false, BesselEllipsoid);
        ASSERT_EQ(window.error, ConversionError::kNone);
        const System from = gps ? System::XyzGps : System::Xyz;
        const SystemValues in{p.X / 1000.0 * 1000.0, p.Y / 1000.0 * 1000.0,
                              p.Z / 1000.0 * 1000.0, false, 0};
        const SystemValues geo = Converted(from, System::Geo, in);
        EXPECT_EQ(geo.a, window.position.Breite);
        EXPECT_EQ(geo.b, window.position.Laenge);
        EXPECT_EQ(geo.c, window.position.Hoehe);
        const SystemValues gk = Converted(from, System::Gk, in);
        EXPECT_EQ(gk.a, window.position.Rechtswert);
        EXPECT_EQ(gk.b, window.position.Hochwert);
      }
      const Conversion grid = ConvertGaussKrueger(p.Rechtswert / 1000.0, p.Hochwert / 1000.0,
                                                  120.0, BesselEllipsoid);
      ASSERT_EQ(grid.error, ConversionError::kNone);
      const SystemValues in{p.Rechtswert / 1000.0 * 1000.0, p.Hochwert / 1000.0 * 1000.0, 120.0,
                            true, 0};
      const SystemValues geo = Converted(System::Gk, System::Geo, in);
      EXPECT_EQ(geo.a, grid.position.Breite);
      EXPECT_EQ(geo.b, grid.position.Laenge);
      const SystemValues xyz = Converted(System::Gk, System::Xyz, in);
      EXPECT_EQ(xyz.a, grid.position.X);
      EXPECT_EQ(xyz.c, grid.position.Z);
    }
  }
}

// GpsShift=BETA2007: inside the grid the window's GPS input gives the converter's beta2007
// numbers, to the last bit; outside it the seven parameters, and the conversion says so.
TEST(ConverterLikeTheWindow, GpsShiftBeta2007) {
  std::string error;
  const std::unique_ptr<Beta2007Grid> grid = Beta2007Grid::Open(error);
  ASSERT_TRUE(grid) << error;
  GeographicSwitches gpsOnGrid;
  gpsOnGrid.gps = true;
  gpsOnGrid.gpsShift = GpsShiftMethod::kBeta2007;
  const ConversionSettings beta{System::Gps, System::Gk, DatumShift::Beta2007, false,
                                std::nullopt, std::nullopt};
  for (const auto& [lat, lon] : {std::pair{50.0, 7.0}, {52.52, 13.405}, {47.5, 10.0}}) {
    const Conversion window = ConvertDecimal(lon, lat, 80.0, gpsOnGrid, BesselEllipsoid);
    ASSERT_EQ(window.error, ConversionError::kNone);
    EXPECT_FALSE(window.gpsOutsideGrid);
    SystemValues gk;
    ASSERT_TRUE(ConvertPosition(beta, grid.get(), {lat, lon, 80.0, true, 0}, gk, error)) << error;
    EXPECT_EQ(window.position.Rechtswert, gk.a);
    EXPECT_EQ(window.position.Hochwert, gk.b);
    EXPECT_EQ(window.position.Hoehe, 80.0);  // the grid is horizontal only

    // The same point typed as GPS cartesian coordinates goes through the grid as well.
    const Conversion wgs = ConvertDecimal(lon, lat, 80.0, {}, Wgs84Ellipsoid);
    const Conversion cartesian = ConvertCartesian(
        wgs.position.X / 1000.0, wgs.position.Y / 1000.0, wgs.position.Z / 1000.0, true, false,
        BesselEllipsoid, GpsShiftMethod::kBeta2007);
    ASSERT_EQ(cartesian.error, ConversionError::kNone);
    EXPECT_FALSE(cartesian.gpsOutsideGrid);
    EXPECT_NEAR(cartesian.position.Rechtswert, gk.a, 1e-6);
    EXPECT_NEAR(cartesian.position.Hochwert, gk.b, 1e-6);
  }
  // Oslo: the seven parameters, marked.
  const Conversion outside = ConvertDecimal(10.75, 59.91, 0.0, gpsOnGrid, BesselEllipsoid);
  ASSERT_EQ(outside.error, ConversionError::kNone);
  EXPECT_TRUE(outside.gpsOutsideGrid);
  GeographicSwitches helmert = gpsOnGrid;
  helmert.gpsShift = GpsShiftMethod::kHelmert;
  const Conversion seven = ConvertDecimal(10.75, 59.91, 0.0, helmert, BesselEllipsoid);
  EXPECT_FALSE(seven.gpsOutsideGrid);
  EXPECT_EQ(outside.position.Rechtswert, seven.position.Rechtswert);
  EXPECT_EQ(outside.position.Hochwert, seven.position.Hochwert);
  const Conversion outsideXyz =
      ConvertCartesian(seven.position.X / 1000.0, seven.position.Y / 1000.0,
                       seven.position.Z / 1000.0, true, false, BesselEllipsoid,
                       GpsShiftMethod::kBeta2007);
  EXPECT_TRUE(outsideXyz.gpsOutsideGrid);
}

}  // namespace
}  // namespace vermatik
