// The converter's numbers: its UTM series against PROJ's exact transverse Mercator, round
// trips between every pair of systems over Germany, and geographic positions against PROJ's
// cs2cs with the EPSG definitions (DHDN Gauss-Krueger zones, ETRS89 UTM, BeTA2007) and with
// a pipeline of the seven parameters.

#include <gtest/gtest.h>
#include <proj.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "converter/system_conversion.h"
#include "engine/beta2007_grid.h"
#include "tests/beta2007_test_values.h"
#include "tests/converter_run_support.h"
#include "tests/scratch_dir.h"
#include "tests/support/system_values.h"

namespace vermatik {
namespace {

constexpr double kMetresPerDegree = 111320.0;  // of latitude, and at most of longitude

struct Point {
  double lat, lon;
};

// A grid over Germany's extent, 47.3 to 55 N, 5.9 to 15 E.
std::vector<Point> GermanyGrid(double step) {
  std::vector<Point> points;
  for (double lat = 47.3; lat <= 55.0; lat += step) {
    for (double lon = 5.9; lon <= 15.0; lon += step) points.push_back({lat, lon});
  }
  return points;
}

// The values of one system, from a Bessel geographic point.
SystemValues In(System system, const Point& p, DatumShift shift, const Beta2007Grid* grid) {
  ConversionSettings s;
  s.from = System::Geo;
  s.to = system;
  s.shift = shift;
  const SystemValues geo = DegreesLine(p.lat, p.lon, 250.0, true);
  SystemValues out;
  EXPECT_EQ(ConvertPosition(s, grid, geo, out).reason, "");
  return out;
}

// How far apart two values of one system are, in metres.
double Distance(System system, const SystemValues& a, const SystemValues& b) {
  if (HoldsDegrees(system)) {
    const double lat = a.lat.value;
    return std::hypot(lat - b.lat.value,
                      (a.lon.value - b.lon.value) * std::cos(lat * M_PI / 180.0)) *
           kMetresPerDegree;
  }
  if (IsCartesian(system))
    return std::hypot(a.xyz.x - b.xyz.x, a.xyz.y - b.xyz.y, a.xyz.z - b.xyz.z);
  double d = std::hypot(a.grid.easting - b.grid.easting, a.grid.northing - b.grid.northing);
  if (system == System::Utm && a.zone != b.zone) d = INFINITY;
  return d;
}

TEST(ConverterRoundTrips, EveryPairBothWaysWithinAMillimetre) {
  std::string error;
  const std::unique_ptr<Beta2007Grid> grid = Beta2007Grid::Open(error);
  ASSERT_TRUE(grid) << error;
  const System systems[] = {System::Geo, System::Gps, System::Gk,
                            System::Utm, System::Xyz, System::XyzGps};
  for (const DatumShift shift : {DatumShift::Helmert, DatumShift::Beta2007}) {
    for (const System from : systems) {
      for (const System to : systems) {
        SCOPED_TRACE(std::string(SystemName(from)) + " -> " + std::string(SystemName(to)) +
                     (shift == DatumShift::Helmert ? " helmert" : " beta2007"));
        double worst = 0.0;
        for (const Point& p : GermanyGrid(0.35)) {
          ConversionSettings there{from, to, shift, false, std::nullopt, std::nullopt};
          ConversionSettings back{to, from, shift, false, std::nullopt, std::nullopt};
          // Stay in the zone of the start on the way back, as a user would.
          const SystemValues start = In(from, p, shift, grid.get());
          if (to == System::Gk || to == System::Utm) back.zone = std::nullopt;
          if (from == System::Utm) back.zone = start.zone;
          SystemValues middle;
          SystemValues end;
          ASSERT_EQ(ConvertPosition(there, grid.get(), start, middle).reason, "");
          ASSERT_EQ(ConvertPosition(back, grid.get(), middle, end).reason, "");
          worst = std::fmax(worst, Distance(from, start, end));
          if (start.hasHeight) worst = std::fmax(worst, std::fabs(start.height - end.height));
        }
        EXPECT_LT(worst, 0.001);
      }
    }
  }
}

TEST(ConverterRoundTrips, HelmertWayBackIsTheExactInverse) {
  const ConversionSettings there{System::Gps, System::Geo,  DatumShift::Helmert,
                                 false,       std::nullopt, std::nullopt};
  const ConversionSettings back{System::Geo, System::Gps,  DatumShift::Helmert,
                                false,       std::nullopt, std::nullopt};
  double worst = 0.0;
  for (const Point& p : GermanyGrid(0.5)) {
    SystemValues bessel;
    SystemValues gps;
    ASSERT_EQ(
        ConvertPosition(there, nullptr, DegreesLine(p.lat, p.lon, 100.0, true), bessel).reason, "");
    ASSERT_EQ(ConvertPosition(back, nullptr, bessel, gps).reason, "");
    worst = std::fmax(worst, Distance(System::Gps, DegreesLine(p.lat, p.lon), gps));
    worst = std::fmax(worst, std::fabs(gps.height - 100.0));
  }
  EXPECT_LT(worst, 1e-6);  // a micrometre: the inverse is exact, not the transposed matrix
}

// The poles as written, at every precision, read back as the poles: the rounding of a pole's
// northing may leave it a little beyond the quarter meridian (9997964.943 for 9997964.9429).
TEST(ConverterRoundTrips, PolesReadBackAtEveryPrecision) {
  for (const char* pole : {"90 9\n", "-90 9\n", "90 -179\n", "-89.9999999 15.9\n"}) {
    for (const char* precision : {"0", "1", "3", "6"}) {
      SCOPED_TRACE(std::string(pole) + " -p " + precision);
      const Converted utm = Convert({"-f", "gps", "-t", "utm", "-p", precision}, pole);
      ASSERT_EQ(utm.status, 0) << utm.err;
      const Converted back = Convert({"-f", "utm", "-t", "gps", "-p", "6"}, utm.out);
      ASSERT_EQ(back.status, 0) << utm.out << back.err;
      EXPECT_EQ(back.out.substr(0, pole[0] == '-' ? 10 : 9),
                pole[0] == '-' ? "-90.000000" : "90.000000")
          << back.out;
    }
  }
  // Beyond the rounding the quarter meridian still ends the zone.
  const Converted beyond = Convert({"-f", "utm", "-t", "gps"}, "32 500000 9997966.5\n");
  EXPECT_EQ(beyond.status, 1);
  EXPECT_TRUE(
      beyond.err.starts_with("vermatik-convert: -:1: northing 9997966.5 lies beyond the pole\n"))
      << beyond.err;
}

// Heights: a line's height passes with either shift; an ellipsoidal one (X/Y/Z on one side)
// changes across the datums by the seven parameters with either, so that both shifts put a
// point within metres of each other (BeTA2007 is 1 to 4 m from the seven parameters).
TEST(ConverterHeights, PassOnLinesAndStayEllipsoidalBesideXyz) {
  std::string error;
  const std::unique_ptr<Beta2007Grid> grid = Beta2007Grid::Open(error);
  ASSERT_TRUE(grid) << error;
  const auto convert = [&](System from, System to, DatumShift shift, const SystemValues& in) {
    SystemValues out;
    EXPECT_EQ(
        ConvertPosition({from, to, shift, false, std::nullopt, std::nullopt}, grid.get(), in, out)
            .reason,
        "");
    return out;
  };
  double worstApart = 0.0;
  for (const Point& p : GermanyGrid(0.5)) {
    const SystemValues line = DegreesLine(p.lat, p.lon, 1493.2, true);
    for (const DatumShift shift : {DatumShift::Helmert, DatumShift::Beta2007}) {
      for (const System to : {System::Geo, System::Gk, System::Utm}) {
        EXPECT_EQ(convert(System::Gps, to, shift, line).height, 1493.2);
      }
      EXPECT_EQ(convert(System::Geo, System::Gps, shift, line).height, 1493.2);
    }
    // GPS (its ellipsoidal height) to Bessel X/Y/Z, and WGS84 X/Y/Z to a Bessel height.
    const SystemValues seven = convert(System::Gps, System::Xyz, DatumShift::Helmert, line);
    const SystemValues beta = convert(System::Gps, System::Xyz, DatumShift::Beta2007, line);
    worstApart = std::fmax(worstApart, Distance(System::Xyz, seven, beta));
    const SystemValues wgs = convert(System::Gps, System::XyzGps, DatumShift::Helmert, line);
    const SystemValues besselSeven = convert(System::XyzGps, System::Geo, DatumShift::Helmert, wgs);
    const SystemValues besselBeta = convert(System::XyzGps, System::Geo, DatumShift::Beta2007, wgs);
    EXPECT_NEAR(besselBeta.height, besselSeven.height, 1e-6);
    EXPECT_GT(std::fabs(besselSeven.height - 1493.2), 30.0);  // the datums' ellipsoids part
    // And back: Bessel's ellipsoidal height to WGS84 X/Y/Z.
    const SystemValues backSeven =
        convert(System::Geo, System::XyzGps, DatumShift::Helmert, besselSeven);
    const SystemValues backBeta =
        convert(System::Geo, System::XyzGps, DatumShift::Beta2007, besselSeven);
    worstApart = std::fmax(worstApart, Distance(System::XyzGps, backSeven, backBeta));
  }
  EXPECT_LT(worstApart, 5.0);
}

// The BKG's official values, Gauss-Krueger to UTM and back through the grid, each in the
// strip and zone the value names; printed millimetres are met (0.1 mm).
TEST(ConverterOfficialValues, GaussKruegerAndUtmBothWays) {
  std::string error;
  const std::unique_ptr<Beta2007Grid> grid = Beta2007Grid::Open(error);
  ASSERT_TRUE(grid) << error;
  double worstThere = 0.0;
  double worstBack = 0.0;
  for (const Beta2007TestValue& v : kBeta2007TestValues) {
    SCOPED_TRACE(std::to_string(v.rechtswert) + " " + std::to_string(v.hochwert));
    const ConversionSettings there{System::Gk, System::Utm,  DatumShift::Beta2007,
                                   false,      std::nullopt, v.zone};
    const ConversionSettings back{System::Utm, System::Gk, DatumShift::Beta2007,
                                  false,       v.strip,    std::nullopt};
    SystemValues utm;
    SystemValues gk;
    const SystemValues utmIn = GridLine(v.easting, v.northing, 0.0, false, v.zone);
    ASSERT_EQ(ConvertPosition(there, grid.get(), GridLine(v.rechtswert, v.hochwert), utm).reason,
              "");
    ASSERT_EQ(ConvertPosition(back, grid.get(), utmIn, gk).reason, "");
    EXPECT_EQ(utm.zone, v.zone);
    worstThere = std::fmax(
        worstThere, std::hypot(utm.grid.easting - v.easting, utm.grid.northing - v.northing));
    worstBack = std::fmax(
        worstBack, std::hypot(gk.grid.easting - v.rechtswert, gk.grid.northing - v.hochwert));
  }
  std::printf(
      "BKG test values, %zu pairs: Gauss-Krueger to UTM %.4f mm, UTM to Gauss-Krueger "
      "%.4f mm at most\n",
      std::size(kBeta2007TestValues), worstThere * 1000.0, worstBack * 1000.0);
  EXPECT_LT(worstThere, 0.0001);
  EXPECT_LT(worstBack, 0.0001);
}

// Places inside Germany, where the EPSG definitions take the BeTA2007 grid.
const std::vector<Point> kGermanPlaces = {
    {52.5200, 13.4050}, {53.5511, 9.9937},  {48.1351, 11.5820}, {50.9375, 6.9603},
    {50.1109, 8.6821},  {48.7758, 9.1829},  {51.2277, 6.7735},  {51.3397, 12.3731},
    {51.0504, 13.7373}, {52.3759, 9.7320},  {49.4521, 11.0767}, {53.0793, 8.8017},
    {54.3233, 10.1228}, {54.0924, 12.0991}, {47.9990, 7.8421},  {48.5665, 13.4319},
    {50.7753, 6.0839},  {51.1526, 14.9872}, {54.7937, 9.4470},  {49.2402, 6.9969},
    {50.9848, 11.0299}, {52.1205, 11.6276}, {51.3127, 9.4797},  {49.7913, 9.9534},
    {49.0134, 12.1016}, {47.4917, 11.0955}, {53.8655, 10.6866}, {52.2689, 10.5268},
};

class ConverterAgainstCs2cs : public ScratchDirTest {
 protected:
  // Runs a PROJ tool on lines "lat lon" and returns the first two numbers of every output
  // line. cs2cs with EPSG codes takes the EPSG axis order: latitude first for the geographic
  // systems, northing first for DHDN Gauss-Krueger, easting first for ETRS89 UTM.
  std::vector<std::pair<double, double>> Run(const std::string& command,
                                             const std::vector<Point>& points) {
    std::ofstream in("points.txt");
    in.precision(12);
    for (const Point& p : points) in << p.lat << ' ' << p.lon << " 0 0\n";
    in.close();
    const std::string line = command + " points.txt > out.txt 2> err.txt";
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
    std::ifstream out("out.txt");
    std::vector<std::pair<double, double>> values;
    std::string text;
    while (std::getline(out, text)) {
      std::istringstream fields(text);
      double a = 0;
      double b = 0;
      fields >> a >> b;
      values.emplace_back(a, b);
    }
    EXPECT_EQ(values.size(), points.size());
    return values;
  }

  // The worst distance between ours and theirs, in metres, one point at a time.
  static double Worst(const ConversionSettings& s, const std::vector<Point>& points,
                      const std::vector<std::pair<double, double>>& theirs, bool theirsNorthFirst) {
    std::string error;
    const std::unique_ptr<Beta2007Grid> grid = Beta2007Grid::Open(error);
    EXPECT_TRUE(grid) << error;
    double worst = 0.0;
    for (std::size_t i = 0; i < points.size() && i < theirs.size(); ++i) {
      SystemValues out;
      EXPECT_EQ(
          ConvertPosition(s, grid.get(), DegreesLine(points[i].lat, points[i].lon), out).reason,
          "");
      const double east = theirsNorthFirst ? theirs[i].second : theirs[i].first;
      const double north = theirsNorthFirst ? theirs[i].first : theirs[i].second;
      worst = std::fmax(worst, std::hypot(out.grid.easting - east, out.grid.northing - north));
    }
    return worst;
  }

  static ConversionSettings Settings(System from, System to, DatumShift shift,
                                     std::optional<std::int32_t> strip = std::nullopt,
                                     std::optional<int> zone = std::nullopt) {
    return {from, to, shift, false, strip, zone};
  }

  // The grid points within a degree and a half of a central meridian.
  static std::vector<Point> Within(double centralMeridian) {
    std::vector<Point> points;
    for (const Point& p : GermanyGrid(0.2)) {
      if (std::fabs(p.lon - centralMeridian) <= 1.5) points.push_back(p);
    }
    return points;
  }

  static std::vector<Point> PlacesIn(double centralMeridian, double halfWidth) {
    std::vector<Point> points;
    for (const Point& p : kGermanPlaces) {
      if (std::fabs(p.lon - centralMeridian) <= halfWidth) points.push_back(p);
    }
    return points;
  }
};

// Bessel 1841 as defined and the exact projection, as EPSG's definitions: to the
// hundredth of a millimetre (cs2cs prints a micrometre).
TEST_F(ConverterAgainstCs2cs, GeoToGaussKruegerInEveryGermanStrip) {
  for (int strip = 2; strip <= 5; ++strip) {
    SCOPED_TRACE(strip);
    const std::vector<Point> points = Within(3.0 * strip);
    const auto theirs =
        Run("cs2cs -f %.6f EPSG:4314 EPSG:" + std::to_string(31464 + strip), points);
    EXPECT_LT(
        Worst(Settings(System::Geo, System::Gk, DatumShift::Helmert, strip), points, theirs, true),
        0.00001);
  }
}

TEST_F(ConverterAgainstCs2cs, ThroughTheGridIntoGaussKruegerAndUtm) {
  for (int strip = 2; strip <= 5; ++strip) {
    SCOPED_TRACE(strip);
    const std::vector<Point> points = PlacesIn(3.0 * strip, 1.5);
    const std::string epsg = std::to_string(31464 + strip);
    const auto fromGps = Run("cs2cs -f %.6f EPSG:4258 EPSG:" + epsg, points);
    EXPECT_LT(Worst(Settings(System::Gps, System::Gk, DatumShift::Beta2007, strip), points, fromGps,
                    true),
              0.00001);
  }
  for (int zone = 32; zone <= 33; ++zone) {
    SCOPED_TRACE(zone);
    const std::vector<Point> points = PlacesIn(6.0 * zone - 183.0, 3.0);
    const std::string epsg = std::to_string(25800 + zone);
    const auto fromGeo = Run("cs2cs -f %.6f EPSG:4314 EPSG:" + epsg, points);
    EXPECT_LT(Worst(Settings(System::Geo, System::Utm, DatumShift::Beta2007, std::nullopt, zone),
                    points, fromGeo, false),
              0.00001);
  }
}

// EPSG codes on both sides: the converter's columns (Rechtswert first) and cs2cs's (EPSG's
// axis order, Hochwert first for DHDN Gauss-Krueger), the same transformation (the grid).
TEST_F(ConverterAgainstCs2cs, EpsgCodesOnBothSidesGiveCs2csNumbers) {
  const struct {
    const char* from;
    const char* to;
    double centralMeridian;  // of the strip or zone the pair holds
    double halfWidth;
  } pairs[] = {
      {"EPSG:31467", "EPSG:25832", 9.0, 1.5}, {"EPSG:25832", "EPSG:31467", 9.0, 1.5},
      {"EPSG:31468", "EPSG:4258", 12.0, 1.5}, {"EPSG:4326", "EPSG:31466", 6.0, 1.5},
      {"EPSG:4314", "EPSG:25833", 15.0, 3.0}, {"EPSG:32633", "EPSG:4314", 15.0, 3.0},
      {"EPSG:4314", "EPSG:31469", 15.0, 2.0}, {"EPSG:4314", "EPSG:4326", 10.0, 5.0},
  };
  const auto northFirst = [](const std::string& code) { return code.starts_with("EPSG:3146"); };
  const auto geographic = [](const std::string& code) {
    return code == "EPSG:4314" || code == "EPSG:4258" || code == "EPSG:4326";
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(std::string(pair.from) + " -> " + pair.to);
    const std::vector<Point> places = PlacesIn(pair.centralMeridian, pair.halfWidth);
    ASSERT_GE(places.size(), 3u);
    // The places in the source system, in cs2cs's order and in ours.
    const auto source = Run(std::string("cs2cs -f %.6f EPSG:4258 ") + pair.from, places);
    std::vector<Point> theirsIn;
    std::string oursIn;
    char line[96];
    for (const auto& [a, b] : source) {
      theirsIn.push_back({a, b});
      const bool swap = northFirst(pair.from);
      std::snprintf(line, sizeof line, "%.6f %.6f\n", swap ? b : a, swap ? a : b);
      oursIn += line;
    }
    // Run() writes its points as "a b 0 0", which cs2cs takes in its own order.
    const auto theirs = Run(std::string("cs2cs -f %.10f ") + pair.from + " " + pair.to, theirsIn);
    const Converted ours = Convert({"-f", pair.from, "-t", pair.to, "-p", "9"}, oursIn);
    ASSERT_EQ(ours.status, 0) << ours.err;
    std::istringstream lines(ours.out);
    double worst = 0.0;
    for (std::size_t i = 0; i < theirs.size(); ++i) {
      double a = 0.0;
      double b = 0.0;
      ASSERT_TRUE(lines >> a >> b);
      double east = theirs[i].first;
      double north = theirs[i].second;
      if (northFirst(pair.to)) std::swap(east, north);
      double d = std::hypot(a - east, b - north);
      if (geographic(pair.to)) {
        d = std::hypot(a - east, (b - north) * std::cos(a * M_PI / 180.0)) * kMetresPerDegree;
      }
      worst = std::fmax(worst, d);
    }
    EXPECT_LT(worst, 0.001);
  }
}

// cs2cs's three numbers on each output line for `input`, in EPSG's axis order.
std::vector<std::array<double, 3>> Cs2cs(const std::string& from, const std::string& to,
                                         const std::string& input) {
  {
    std::ofstream in("cs2cs_in.txt");
    in << input;
  }
  const std::string command = "cs2cs -f %.12f " + from + " " + to +
                              " cs2cs_in.txt > cs2cs_out.txt 2> cs2cs_err.txt";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream out("cs2cs_out.txt");
  std::vector<std::array<double, 3>> values;
  for (std::string text; std::getline(out, text);) {
    std::istringstream fields(text);
    std::array<double, 3> v{};
    fields >> v[0] >> v[1] >> v[2];
    values.push_back(v);
  }
  return values;
}

// Each code on its own ellipsoid (GRS80 for ETRS89's, WGS 84 as defined for WGS 84's) and
// PROJ's operation between them, heights included: the grid leaves every height as it is,
// an ellipsoidal one too (4314 to 4978 is hgridshift, then cart on WGS 84). To 0.01 mm.
TEST_F(ConverterAgainstCs2cs, EveryCodeOnItsOwnEllipsoidHeightsIncluded) {
  const struct {
    const char* from;
    const char* to;
    double centralMeridian;  // of a strip or zone on either side, whose places it holds
  } pairs[] = {
      {"EPSG:4314", "EPSG:4978", 0},
      {"EPSG:4978", "EPSG:4314", 0},
      {"EPSG:31467", "EPSG:4936", 9},
      {"EPSG:4936", "EPSG:31468", 12},
      {"EPSG:4326", "EPSG:4978", 0},
      {"EPSG:4258", "EPSG:4936", 0},
      {"EPSG:4978", "EPSG:4258", 0},
      {"EPSG:4936", "EPSG:4326", 0},
      {"EPSG:4326", "EPSG:32632", 9},
      {"EPSG:32633", "EPSG:4314", 15},
      {"EPSG:25832", "EPSG:4978", 9},
      {"EPSG:4314", "EPSG:25833", 15},
      {"EPSG:4326", "EPSG:32734", 21},
      {"EPSG:32734", "EPSG:4978", 21},
      {"EPSG:4936", "EPSG:25832", 9},
      // The codes German data carries besides: the zone in the easting (ALKIS), Gauss-Krueger
      // E-N, the ellipsoidal heights' codes, the web maps' Pseudo-Mercator.
      {"EPSG:4937", "EPSG:4647", 9},
      {"EPSG:4647", "EPSG:4314", 9},
      {"EPSG:5650", "EPSG:4979", 15},
      {"EPSG:25833", "EPSG:5650", 15},
      {"EPSG:5677", "EPSG:4937", 9},
      {"EPSG:4314", "EPSG:5678", 12},
      {"EPSG:5679", "EPSG:25833", 15},
      {"EPSG:5676", "EPSG:4978", 6},
      {"EPSG:4979", "EPSG:3857", 0},
      {"EPSG:3857", "EPSG:4314", 0},
  };

  const auto northFirst = [](const std::string& code) { return code.starts_with("EPSG:3146"); };
  const auto geographic = [](const std::string& code) {
    return code == "EPSG:4314" || code == "EPSG:4258" || code == "EPSG:4326" ||
           code == "EPSG:4937" || code == "EPSG:4979";
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(std::string(pair.from) + " -> " + pair.to);
    const bool cape = std::string(pair.from).ends_with("734") ||
                      std::string(pair.to).ends_with("734");
    // Places with heights from 0 to 540 m, in the source system as cs2cs gives them.
    std::string places;
    char line[128];
    std::size_t count = 0;
    for (std::size_t i = 0; i < kGermanPlaces.size(); ++i) {
      const Point p = cape ? Point{-33.9 + 0.1 * i, 18.4 - 0.1 * i} : kGermanPlaces[i];
      if (pair.centralMeridian != 0 && std::fabs(p.lon - pair.centralMeridian) > 3.0) continue;
      std::snprintf(line, sizeof line, "%.6f %.6f %.1f\n", p.lat, p.lon, 20.0 * i);
      places += line;
      ++count;
    }
    ASSERT_GE(count, 5u);
    const auto source = Cs2cs(cape ? "EPSG:4979" : "EPSG:4937", pair.from, places);
    std::string theirsIn;
    std::string oursIn;
    for (const auto& v : source) {
      const bool swap = northFirst(pair.from);
      std::snprintf(line, sizeof line, "%.12f %.12f %.12f\n", v[0], v[1], v[2]);
      theirsIn += line;
      std::snprintf(line, sizeof line, "%.12f %.12f %.12f\n", swap ? v[1] : v[0],
                    swap ? v[0] : v[1], v[2]);
      oursIn += line;
    }
    const auto theirs = Cs2cs(pair.from, pair.to, theirsIn);
    const Converted ours = Convert({"-f", pair.from, "-t", pair.to, "-p", "12"}, oursIn);
    ASSERT_EQ(ours.status, 0) << ours.err;
    std::istringstream lines(ours.out);
    double worst = 0.0;
    double worstHeight = 0.0;
    ASSERT_EQ(theirs.size(), count);
    for (const auto& t : theirs) {
      std::array<double, 3> o{};
      ASSERT_TRUE(lines >> o[0] >> o[1] >> o[2]);
      double a = t[0];
      double b = t[1];
      if (northFirst(pair.to)) std::swap(a, b);
      double d = std::hypot(o[0] - a, o[1] - b);
      if (geographic(pair.to)) {
        d = std::hypot(o[0] - a, (o[1] - b) * std::cos(a * M_PI / 180.0)) * kMetresPerDegree;
      }
      worst = std::fmax(worst, d);
      worstHeight = std::fmax(worstHeight, std::fabs(o[2] - t[2]));
    }
    EXPECT_LT(worst, 0.00001);
    EXPECT_LT(worstHeight, 0.00001);
  }
}

// Between two EPSG codes the grid holds only within PROJ's area of use, beyond which cs2cs
// takes another transformation: there a line fails, naming the area, and never gives a
// third answer.
TEST_F(ConverterAgainstCs2cs, GridOnlyWithinItsAreaOfUse) {
  const char* inside = "47.2705 10\n55.0895 10\n50 5.8605\n50 15.0395\n";
  const auto theirs = Cs2cs("EPSG:4314", "EPSG:4258", inside);
  const Converted ours = Convert({"-f", "EPSG:4314", "-t", "EPSG:4258", "-p", "12"}, inside);
  ASSERT_EQ(ours.status, 0) << ours.err;
  std::istringstream lines(ours.out);
  for (const auto& t : theirs) {
    double lat = 0.0;
    double lon = 0.0;
    ASSERT_TRUE(lines >> lat >> lon);
    EXPECT_LT(std::hypot(lat - t[0], lon - t[1]) * kMetresPerDegree, 0.00001);
  }
  const char* area =
      "outside the area of use of PROJ's BeTA2007 transformation (47.27 to 55.09 N, 5.86 to "
      "15.04 E), where cs2cs takes another one";
  for (const char* beyond : {"47.0 10\n", "55.1 10\n", "50 5.85\n", "50 15.05\n"}) {
    for (const char* to : {"EPSG:4258", "EPSG:25832", "EPSG:4978"}) {
      const Converted refused = Convert({"-f", "EPSG:4314", "-t", to}, beyond);
      EXPECT_EQ(refused.status, 1) << beyond;
      EXPECT_NE(refused.err.find(area), std::string::npos) << refused.err;
    }
  }
  // The converter's own names take the grid to its edge.
  EXPECT_EQ(Convert({"-f", "geo", "-t", "gps", "--shift", "beta2007"}, "47.0 10\n").status, 0);
}

std::string Arcseconds(double radians) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12f", radians * 180.0 / M_PI * 3600.0);
  return text;
}

// The seven parameters as PROJ writes them: position-vector rotations in seconds of arc
// (the signs of rx and ry turned, see geodesy/datum_shift.h), the scale in ppm.
std::string WindowHelmert() {
  return "+proj=helmert +x=-585.7 +y=-87.0 +z=-409.2 +rx=-" + Arcseconds(2.540423689e-06) +
         " +ry=-" + Arcseconds(7.514612057e-07) + " +rz=" + Arcseconds(1.368144208e-05) +
         " +s=-8.78 +convention=position_vector";
}

TEST_F(ConverterAgainstCs2cs, SevenParametersAgainstAPipeline) {
  const std::string bessel = "+ellps=bessel";
  const std::string wgs84 = "+a=6378137.0 +b=6356752.31425";
  const std::string head =
      "cct -d 6 +proj=pipeline +step +proj=axisswap +order=2,1 "
      "+step +proj=unitconvert +xy_in=deg +xy_out=rad ";
  // GPS to Gauss-Krueger strip 3, the way of the window's GPS switch.
  const std::vector<Point> strip3 = Within(9.0);
  const auto gk = Run(head + "+step +proj=cart " + wgs84 + " +step " + WindowHelmert() +
                          " +step +inv +proj=cart " + bessel +
                          " +step +proj=tmerc +lon_0=9 +k=1 +x_0=3500000 " + bessel,
                      strip3);
  EXPECT_LT(Worst(Settings(System::Gps, System::Gk, DatumShift::Helmert, 3), strip3, gk, false),
            0.00001);
  // Bessel to UTM zone 32: the seven parameters the way back. The pipeline takes the line's
  // height 0 as the Bessel height, the converter as the GPS height (so that the way back is
  // the exact inverse): some 48 m apart, which moves the position by 0.7 mm.
  const std::vector<Point> zone32 = Within(9.0);
  const auto utm = Run(head + "+step +proj=cart " + bessel + " +step +inv " + WindowHelmert() +
                           " +step +inv +proj=cart " + wgs84 +
                           " +step +proj=utm +zone=32 +ellps=GRS80",
                       zone32);
  EXPECT_LT(Worst(Settings(System::Geo, System::Utm, DatumShift::Helmert, std::nullopt, 32), zone32,
                  utm, false),
            0.001);
}

}  // namespace
}  // namespace vermatik
