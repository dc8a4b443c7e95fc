// MGRS / UTMREF references: beside GeographicLib's GeoConvert on random points worldwide,
// both ways and at every precision; the zone exceptions; the ways people write them; the
// references that name no square.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "converter/mgrs.h"
#include "converter/mgrs_line.h"
#include "tests/converter_run_support.h"
#include "tests/scratch_dir.h"

namespace vermatik {
namespace {

constexpr double kMetresPerDegree = 111320.0;
constexpr int kGeoConvertDigits = 11;  // GeoConvert -m -p 6: micrometres

// A position as the tables give it, latitude first.
GeoDegrees LatLon(double lat, double lon) { return {LatitudeDegrees(lat), LongitudeDegrees(lon)}; }

std::string Reference(double lat, double lon, int digits) {
  std::string out;
  EXPECT_TRUE(AppendMgrs(out, LatLon(lat, lon), digits)) << lat << " " << lon;
  return out;
}

// A reference with `from` digits per coordinate cut to `to` digits (truncation, as MGRS does).
std::string Truncated(const std::string& reference, int from, int to) {
  const std::size_t head = reference.size() - 2 * static_cast<std::size_t>(from);
  return reference.substr(0, head) + reference.substr(head, to) + reference.substr(head + from, to);
}

class ConverterMgrsBesideGeoConvert : public ScratchDirTest {
 protected:
  // GeoConvert on the lines of `input`, with `options`; its output lines.
  std::vector<std::string> GeoConvert(const std::string& options, const std::string& input) {
    WriteBytes("in.txt", input);
    const std::string command = "GeoConvert " + options + " < in.txt > out.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream out("out.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(ConverterMgrsBesideGeoConvert, RandomPointsWorldwideAtEveryPrecisionAndBack) {
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> latitude(kMgrsSouthLimit, kMgrsNorthLimit);
  std::uniform_real_distribution<double> longitude(-180.0, 180.0);
  std::vector<std::pair<double, double>> points;
  // The exceptions' areas get points of their own: Norway's 32V and Svalbard's X zones.
  std::uniform_real_distribution<double> norwayLat(56.0, 64.0);
  std::uniform_real_distribution<double> norwayLon(0.0, 15.0);
  std::uniform_real_distribution<double> svalbardLat(72.0, 84.0);
  std::uniform_real_distribution<double> svalbardLon(-3.0, 45.0);
  // And the polar caps, on UPS.
  std::uniform_real_distribution<double> northCap(kMgrsNorthLimit, 90.0);
  std::uniform_real_distribution<double> southCap(-90.0, kMgrsSouthLimit);
  for (int i = 0; i < 3000; ++i) points.emplace_back(latitude(random), longitude(random));
  for (int i = 0; i < 300; ++i) points.emplace_back(norwayLat(random), norwayLon(random));
  for (int i = 0; i < 300; ++i) points.emplace_back(svalbardLat(random), svalbardLon(random));
  for (int i = 0; i < 300; ++i) points.emplace_back(northCap(random), longitude(random));
  for (int i = 0; i < 300; ++i) points.emplace_back(southCap(random), longitude(random));
  std::string input;
  char line[64];
  for (auto& [lat, lon] : points) {
    std::snprintf(line, sizeof line, "%.10f %.10f\n", lat, lon);
    input += line;
    // Both sides take the position as written: 1e-10 degrees are 11 micrometres.
    ASSERT_EQ(std::sscanf(line, "%lf %lf", &lat, &lon), 2);
  }
  const std::vector<std::string> theirs = GeoConvert("-m -p 6", input);
  ASSERT_EQ(theirs.size(), points.size());

  std::string references;
  int compared = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto [lat, lon] = points[i];
    SCOPED_TRACE(theirs[i]);
    // The same grid on WGS 84, computed two ways to a few nanometres: to the micrometre, or a
    // micrometre apart where a point lies that close to a micrometre line.
    const std::string full = Reference(lat, lon, kMgrsMaxDigits);
    ASSERT_EQ(full.size(), theirs[i].size());
    const std::size_t head = full.size() - 2 * kMgrsMaxDigits;
    ASSERT_EQ(full.substr(0, head), theirs[i].substr(0, head));
    for (const std::size_t at : {head, head + kMgrsMaxDigits}) {
      const long long a = std::stoll(full.substr(at, kMgrsMaxDigits));
      const long long b = std::stoll(theirs[i].substr(at, kMgrsMaxDigits));
      ASSERT_LE(std::llabs(a - b), 1) << full;
    }
    // Each precision cuts the micrometres; so GeoConvert's, a point within a millimetre of a
    // metre line left out.
    const std::string east = theirs[i].substr(head, kMgrsMaxDigits);
    const std::string north = theirs[i].substr(head + kMgrsMaxDigits, kMgrsMaxDigits);
    const auto nearLine = [](const std::string& d) {
      return d.substr(kMgrsMetreDigits, 3) == "000" || d.substr(kMgrsMetreDigits, 3) == "999";
    };
    const bool near = nearLine(east) || nearLine(north);
    compared += near ? 0 : 1;
    for (int digits = 0; digits <= kMgrsMaxDigits; ++digits) {
      const std::string reference = Reference(lat, lon, digits);
      ASSERT_EQ(reference, Truncated(full, kMgrsMaxDigits, digits));
      if (!near && digits <= kMgrsMetreDigits) {
        ASSERT_EQ(reference, Truncated(theirs[i], kGeoConvertDigits, digits)) << digits;
      }
      references += reference + "\n";
    }
  }
  EXPECT_GT(compared, 4000);

  // Back: the centre of each reference's square, as GeoConvert reads it.
  const std::vector<std::string> centres = GeoConvert("-p 6", references);
  std::size_t at = 0;
  for (const std::string& centre : centres) {
    const std::size_t end = references.find('\n', at);
    const std::string reference = references.substr(at, end - at);
    at = end + 1;
    SCOPED_TRACE(reference);
    double lat = 0.0;
    double lon = 0.0;
    ASSERT_EQ(std::sscanf(centre.c_str(), "%lf %lf", &lat, &lon), 2) << centre;
    GeoDegrees ours;
    ASSERT_EQ(MgrsToLatLon(reference, ours).reason, "");
    const double dLon = std::remainder(ours.lon.value - lon, 360.0) * std::cos(lat * M_PI / 180.0);
    EXPECT_LT(std::hypot(ours.lat.value - lat, dLon) * kMetresPerDegree, 0.001);
  }
}

TEST(ConverterMgrs, ZoneExceptionsAndLimits) {
  const struct {
    double lat, lon;
    int zone;
  } cases[] = {
      {50.0, 5.0, 31},  {60.0, 2.9, 31},  {60.0, 3.0, 32},   {63.9, 11.9, 32},   {64.0, 5.0, 31},
      {55.9, 5.0, 31},  {72.0, 8.9, 31},  {72.0, 9.0, 33},   {80.0, 20.9, 33},   {80.0, 21.0, 35},
      {83.9, 33.0, 37}, {83.9, 41.9, 37}, {83.9, 42.0, 38},  {71.9, 9.0, 32},    {-80.0, 0.0, 31},
      {84.0, 0.0, 0},   {-80.1, 0.0, 0},  {NAN, 0.0, 0},     {0.0, INFINITY, 0}, {0.0, 180.0, 1},
      {0.0, -180.0, 1}, {0.0, 179.9, 60}, {60.0, 365.0, 32}, {78.0, -340.0, 33}, {60.0, 1e300, 31},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MgrsZoneOf(LatLon(c.lat, c.lon)), c.zone) << c.lat << " " << c.lon;
  }
  std::string out;
  EXPECT_TRUE(AppendMgrs(out, LatLon(50.11125058, 8.68227938 + 7200.0), 5));
  EXPECT_EQ(out, "32UMA7728251048");
  out.clear();
  // Just south of the equator the southern northing rounds to 10 000 km: the equator's square,
  // never an empty reference.
  for (const double lat : {-1e-300, -1e-15}) {
    out.clear();
    EXPECT_TRUE(AppendMgrs(out, LatLon(lat, 7.0), 5)) << lat;
    EXPECT_EQ(out, "32NKF7740400000") << lat;
  }
  // Nearer still the row is the south's last, and so is the band, whichever way the
  // latitude's distance from 80 S rounds.
  for (const double lat : {-1e-9, -4e-14, -8e-15, -7.5e-15, -7e-15}) {
    const std::string reference = Reference(lat, 7.0, 5);
    EXPECT_TRUE(reference == "32MKE7740499999" || reference == "32NKF7740400000")
        << lat << " " << reference;
  }
  out.clear();
  EXPECT_FALSE(AppendMgrs(out, LatLon(90.5, 10.0), 5));
  EXPECT_FALSE(AppendMgrs(out, LatLon(NAN, 10.0), 5));
  EXPECT_FALSE(AppendMgrs(out, LatLon(50.0, INFINITY), 5));
  EXPECT_FALSE(AppendMgrs(out, LatLon(50.0, 10.0), 12));
  EXPECT_EQ(out, "");
}

// Every reference written reads back, at every precision, to a square holding the position:
// Svalbard's zones reach 6 degrees from their central meridians at 84 N, where a square at
// the zone's edge lies partly beyond it (35XLL from 81.2090336 21.0275837).
TEST(ConverterMgrs, WideZonesReadBackAtEveryPrecision) {
  const GeoDegrees named = LatLon(81.2090336, 21.0275837);
  std::string written;
  ASSERT_TRUE(AppendMgrs(written, named, 0));
  EXPECT_EQ(written, "35XLL");
  int read = 0;
  for (double lat = 72.0005; lat < 84.0; lat += 0.0625) {
    for (double lon = -0.0005; lon <= 42.0; lon += 0.05) {
      for (int digits = 0; digits <= kMgrsMaxDigits; ++digits) {
        std::string reference;
        if (!AppendMgrs(reference, LatLon(lat, lon), digits)) continue;
        GeoDegrees centre;
        ASSERT_EQ(MgrsToLatLon(reference, centre).reason, "") << lat << " " << lon;
        // Within the square's half diagonal of the position.
        const double half = 0.5 * std::sqrt(2.0) * std::pow(10.0, kMgrsMetreDigits - digits);
        const double dLon = std::remainder(centre.lon.value - lon, 360.0) *
                            std::cos(lat * M_PI / 180.0);
        ASSERT_LT(std::hypot(centre.lat.value - lat, dLon) * kMetresPerDegree,
                  half * 1.02)  // the degree here is 0.3 % longer
            << reference;
        ++read;
      }
    }
  }
  EXPECT_GT(read, 50000);
}

TEST(ConverterMgrs, ReferencesAsPeopleWriteThem) {
  const struct {
    const char* line;
    const char* reference;  // without blanks
    double height;          // NAN: none
    const char* rest;
  } cases[] = {
      {"32U MA 77282 51048", "32UMA7728251048", NAN, ""},
      {"32UMA7728251048", "32UMA7728251048", NAN, ""},
      {"32 U MA 77282 51048", "32UMA7728251048", NAN, ""},
      {"32umA 7728251048", "32umA7728251048", NAN, ""},
      {"32U MA7728251048 512.5 Gipfelkreuz", "32UMA7728251048", 512.5, "Gipfelkreuz"},
      {"32U;MA;77282;51048;512,5", "32UMA7728251048", 512.5, ""},
      {"32UMA7728251048,512.5,Turm", "32UMA7728251048", 512.5, "Turm"},  // --sep ,
      {"38PQP78 11,200", "38PQP78", 11.2, ""},  // a height with a decimal comma
      {"AUS 5,250", "AUS", 5.25, ""},
      {"32U MA 772 510 Hütte", "32UMA772510", NAN, "Hütte"},
      {"32U MA 7728 5104", "32UMA77285104", NAN, ""},  // two groups of equal length
      {"32U MA 77285104 100", "32UMA77285104", 100.0, ""},
      {"32U MA", "32UMA", NAN, ""},
      {"4Q FJ 12345 67890", "4QFJ1234567890", NAN, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    MgrsLine line;
    ParseMgrsLine(c.line, false, line);
    ASSERT_EQ(line.kind, ParsedLine::Kind::Values) << line.error;
    EXPECT_EQ(line.reference, c.reference);
    EXPECT_EQ(line.hasHeight, !std::isnan(c.height));
    if (line.hasHeight) {
      EXPECT_EQ(line.height, c.height);
    }
    EXPECT_EQ(line.rest, c.rest);
  }
  const char* refused[] = {
      "32U MA 77282",              // odd digits: easting and northing cannot be told apart
      "32U MA 77282 5104",         // groups of different length
      "32U M 77282 51048",         // one square letter
      "32U MAB 77282 51048",       // three
      "32 77282 51048",            // no band
      "325U MA 77282 51048",       // no zone of one or two digits
      "32U MA 77282 51048 100m",   // a height with a unit
      "32U MA 77282 51048 100 7",  // a number too many
      "32U MA 7728x 51048",
  };
  for (const char* text : refused) {
    MgrsLine line;
    ParseMgrsLine(text, false, line);
    EXPECT_EQ(line.kind, ParsedLine::Kind::Error) << text;
    EXPECT_FALSE(line.error.empty()) << text;
  }
}

// A point name with blanks stays the point name, quoted or in a field of its own: the
// converter writes it so.
TEST(ConverterMgrs, PointNamesWithBlanks) {
  const struct {
    const char* line;
    const char* id;
  } cases[] = {
      {"\"Kirche Nord\" 32U MA 77282 51048 Turm", "\"Kirche Nord\""},
      {"\"a \"\"b\"\" c\";32UMA7728251048;Turm", "\"a \"\"b\"\" c\""},
      // Fields set apart by semicolons or tabs: the whole first field is the name.
      {"Kirche 3;32UMA7728251048;Turm", "Kirche 3"},
      {"Haus 7\t32UMA7728251048\tTurm", "Haus 7"},
      // ... or by commas (--sep , writes them): a reference's digits hold no decimal comma
      {"Haus 7,32UMA7728251048,Turm", "Haus 7"},
      {"P1,32U MA 77282 51048,Turm", "P1"},
      // A separator in the text after the reference does not end the name there.
      {"P1 32UMA7728251048 Turm;Nord", "P1"},
  };
  for (const auto& c : cases) {
    MgrsLine line;
    ParseMgrsLine(c.line, true, line);
    ASSERT_EQ(line.kind, ParsedLine::Kind::Values) << c.line << ": " << line.error;
    EXPECT_EQ(line.id, c.id);
    EXPECT_EQ(line.reference, "32UMA7728251048");
    EXPECT_TRUE(std::string_view(line.rest).starts_with("Turm"));
  }
  // Written, a name is quoted where its first word could be read as the name (a,1: the name
  // a and a reference 1che, which names no square).
  const Converted written =
      Convert({"-f", "geo", "-t", "mgrs", "--id", "--sep", ";"}, "a,1,che 3;50;7\n");
  EXPECT_EQ(written.out, "\"a,1,che 3\";32ULA5661340421\n");
  EXPECT_EQ(Convert({"-f", "mgrs", "-t", "geo", "--id", "-p", "6"}, written.out).out,
            "\"a,1,che 3\" 50.000004 6.999999\n");
}

TEST(ConverterMgrs, ReferencesThatNameNoSquare) {
  const struct {
    const char* reference;
    const char* error;
  } cases[] = {
      {"61UMA7728251048",
       "MGRS reference \"61UMA7728251048\" does not start with a UTM zone from 1 to 60"},
      {"32IMA7728251048",
       "MGRS reference \"32IMA7728251048\" has no latitude band C to X (without I and O) after its "
       "zone"},
      {"32ZMA7728251048",
       "MGRS reference \"32ZMA7728251048\" has no latitude band C to X (without I and O) after its "
       "zone; polar references (A, B, Y, Z) are written without a zone"},
      {"ZZZ",
       "MGRS reference \"ZZZ\" names no 100 km square of polar zone Z (columns ABCFGHJ, rows "
       "A to P)"},
      // GeoConvert writes no square of the polar grid that misses the cap.
      {"YRA",
       "MGRS reference \"YRA\" names a square outside polar zone Y (north of 84 N, west of "
       "the zero meridian)"},
      {"32XMA7728251048", "MGRS zone 32X does not exist (Svalbard has 31X, 33X, 35X, 37X)"},
      {"32UAA7728251048",
       "MGRS reference \"32UAA7728251048\" names no 100 km square of zone 32 (columns J to R, rows "
       "A to V)"},
      {"32UMW7728251048",
       "MGRS reference \"32UMW7728251048\" names no 100 km square of zone 32 (columns J to R, rows "
       "A to V)"},
      {"32UMA772825104",
       "MGRS reference \"32UMA772825104\" needs as many digits of easting as of northing (up to 11 "
       "each)"},
      {"32TMA7728251048",
       "MGRS reference \"32TMA7728251048\" names a square outside band T of zone 32"},
  };
  for (const auto& c : cases) {
    GeoDegrees centre;
    const ConversionFault fault = MgrsToLatLon(c.reference, centre);
    EXPECT_EQ(fault.kind, ConversionError::kMgrs) << c.reference;
    EXPECT_EQ(fault.reason, c.error);
  }
}

// Through the whole converter: a topographic map's reference to ETRS89 and Gauss-Krueger,
// and positions beyond the MGRS area as failed lines.
TEST(ConverterMgrs, BothWaysThroughTheConverter) {
  const Converted read = Convert({"-f", "mgrs", "-t", "etrs89", "-p", "7"},
                                 "32U MA 77282 51048 512.5 Gipfel\n32UMA77285104\n32UMA\n");
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.out,
            "50.1112506 8.6822794 512.5000000 Gipfel\n"
            "50.1112192 8.6823145\n"
            "50.1001503 8.3008731\n");
  // From 84 N and beyond 80 S the polar references on UPS, as GeoConvert writes them.
  const Converted written = Convert({"-f", "gps", "-t", "mgrs", "-p", "3"},
                                    "50.11125058 8.682279376 512.5\n84 10 Nordpol\n-33.9 18.4\n");
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, "32UMA772510 512.500\nZBA157434 Nordpol\n34HBH595458\n");
}

}  // namespace
}  // namespace vermatik
