#include "geodesy/zones.h"

#include <gtest/gtest.h>

#include <cmath>

#include <limits>
#include <optional>
#include <string>

#include "geodesy/angles.h"
#include "geodesy/gauss_krueger.h"
#include "tests/support/positions.h"

namespace vermatik {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct LabelCase {
  double lon;
  double lat;
  const char* label;
};

constexpr LabelCase kLabelCases[] = {
    {7.0, 50.0, "32 U"},
    {13.4, 52.5, "33 U"},
    {-74.0, 40.7, "18 T"},
    {151.0, -33.0, "56 H"},
    // Zone boundaries go to the even zone; 48 is also a band boundary, to the even index 16.
    {0.0, 0.0, "30 N"},
    {12.0, 50.0, "32 U"},
    {6.0, 48.0, "32 U"},
    // Band boundaries, both sides of the equator.
    {7.0, 8.0, "32 N"},
    {7.0, -8.0, "32 L"},
    {7.0, 0.1, "32 N"},
    {7.0, -0.1, "32 M"},
    {7.0, -0.0, "32 N"},
    // Limits of the bands.
    {7.0, -80.0, "32 C"},
    {7.0, 79.9, "32 X"},
    {7.0, 80.0001, ""},
    {7.0, -80.0001, ""},
    // Wrapping beyond 180 E.
    {180.0, 0.0, "60 N"},
    {200.0, 10.0, "4 P"},
    {540.0, 0.0, "60 N"},
    {543.0, 0.0, "1 N"},
};

TEST(UtmZoneLabel, ReferenceLabels) {
  for (const LabelCase& c : kLabelCases) {
    EXPECT_EQ(UtmZoneLabel(LatLonDegrees(c.lat, c.lon)), c.label) << c.lon << ", " << c.lat;
  }
}

TEST(UtmZoneLabel, StaysInsideUtmRanges) {
  // Exactly 80 N is the northern edge of band X (never the letter Y); 180 W is the same
  // meridian as 180 E (zone 60, never 0), and longitudes further west wrap like those east.
  constexpr LabelCase kCases[] = {
      {7.0, 80.0, "32 X"},   {-180.0, 0.0, "60 N"},  {-181.0, 0.0, "60 N"},
      {-186.0, 0.0, "60 N"}, {-200.0, 10.0, "57 P"}, {160.0, 10.0, "57 P"},
      {-540.0, 0.0, "60 N"}, {-359.0, 0.0, "31 N"},  {-537.0, 0.0, "1 N"},
  };
  for (const LabelCase& c : kCases) {
    EXPECT_EQ(UtmZoneLabel(LatLonDegrees(c.lat, c.lon)), c.label) << c.lon << ", " << c.lat;
  }
}

TEST(UtmZoneLabel, HugeAndNonFiniteInput) {
  for (const double lon : {1e17, -1e17, 1e300, -1e300, 1.7e308, -1.7e308}) {
    const std::string label = UtmZoneLabel(LatLonDegrees(50.0, lon));
    ASSERT_GE(label.size(), 3u) << lon;
    const int zone = std::stoi(label);
    EXPECT_GE(zone, 1) << lon;
    EXPECT_LE(zone, 60) << lon;
    EXPECT_EQ(label.substr(label.size() - 2), " U") << lon;
  }
  for (const double bad : {kNaN, kInf, -kInf}) {
    EXPECT_EQ(UtmZoneLabel(LatLonDegrees(50.0, bad)), "") << bad;
    EXPECT_EQ(UtmZoneLabel(LatLonDegrees(bad, 7.0)), "") << bad;
  }
}

// The Nachbarstreifen side: the window's projection and the converter's strip rule decide by
// one tolerance, 3e-12 degrees, on every side of it (also at the zero meridian, where a
// tolerance relative to the meridian would be none).
TEST(NeighbourStep, WindowAndConverterAgreeAtTheMeridian) {
  const struct {
    double offset;  // degrees from the central meridian
    int side;       // +1 east, -1 west
  } cases[] = {
      {0.0, 1},     {-0.0, 1},    {1e-13, 1},  {-1e-13, 1}, {-2.9e-12, 1},
      {-4e-12, -1}, {-1e-11, -1}, {-1e-9, -1}, {1e-9, 1},   {-1e-300, 1},
  };
  for (const double central : {0.0, 9.0, 15.0, -3.0, 177.0, -180.0}) {
    for (const auto& c : cases) {
      const double lon = central + c.offset;
      SCOPED_TRACE(testing::Message() << central << " " << c.offset);
      const int nearest = static_cast<int>(central / kStripWidth);
      const int expected = ((nearest + c.side) % kStrips + kStrips - 1) % kStrips + 1;
      EXPECT_EQ(StripOf(LongitudeDegrees(lon), true), expected);
      const GaussKrueger window =
          GeoToGaussKrueger(LatLonRadians(DegToRad(50.0), DegToRad(lon)), BesselEllipsoid, true);
      EXPECT_EQ(static_cast<int>(std::floor(window.Rechtswert / kStripMillion)), nearest + c.side);
    }
  }
}

// The converter's strip: nearest, ties to even, numbered 1..120 around the globe.
TEST(StripOf, NearestStripAroundTheGlobe) {
  const struct {
    double lon;
    int strip;
    int neighbour;
  } cases[] = {
      {9.0, 3, 4},     {7.0, 2, 3},      {10.4, 3, 4},     {4.5, 2, 1},     {13.5, 4, 5},
      {1.5, 120, 1},   {-1.4, 120, 119}, {-1.6, 119, 120}, {180.0, 60, 61}, {-180.0, 60, 61},
      {540.0, 60, 61}, {369.0, 3, 4},    {1e300, 120, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lon);
    EXPECT_EQ(StripOf(LongitudeDegrees(c.lon), false), c.strip);
    EXPECT_EQ(StripOf(LongitudeDegrees(c.lon), true), c.neighbour);
  }
  for (const double bad : {kNaN, kInf, -kInf}) EXPECT_EQ(StripOf(LongitudeDegrees(bad), true), 0);
}

// The bands by letter and by latitude: each band's southern edge is its own, X is 12 degrees
// high, and no other letter names a band.
TEST(UtmBands, LettersLatitudesAndEdges) {
  const struct {
    char letter;
    double south;
    double north;
  } bands[] = {{'C', -80.0, -72.0}, {'H', -40.0, -32.0}, {'J', -32.0, -24.0}, {'M', -8.0, 0.0},
               {'N', 0.0, 8.0},     {'P', 8.0, 16.0},    {'W', 64.0, 72.0},   {'X', 72.0, 84.0}};
  for (const auto& b : bands) {
    SCOPED_TRACE(b.letter);
    const std::optional<UtmBand> band = UtmBandLatitudes(b.letter);
    ASSERT_TRUE(band);
    EXPECT_EQ(band->south.value, b.south);
    EXPECT_EQ(band->north.value, b.north);
    const int index = static_cast<int>(kUtmBandLetters.find(b.letter));
    EXPECT_EQ(UtmBandIndexOf(band->south), index);
    EXPECT_EQ(UtmBandIndexOf(LatitudeDegrees(band->north.value - 1e-9)), index);
  }
  for (const char other : {'A', 'B', 'I', 'O', 'Y', 'Z', 'c', 'x', '\0', '3'}) {
    EXPECT_FALSE(UtmBandLatitudes(other)) << other;
  }
  EXPECT_EQ(UtmBandIndexOf(LatitudeDegrees(-0.0)), 10);  // the equator is N's
  EXPECT_EQ(UtmBandIndexOf(LatitudeDegrees(-1e-9)), 9);  // south of it M's
  // Closer than the rounding of the distance from 80 S, the northern band's: AppendMgrs keeps
  // such a latitude in M by its hemisphere.
  EXPECT_EQ(UtmBandIndexOf(LatitudeDegrees(-1e-300)), 10);
  EXPECT_EQ(UtmBandIndexOf(LatitudeDegrees(84.0)), 19);  // X's northern edge stays X
  EXPECT_LT(UtmBandIndexOf(LatitudeDegrees(-80.5)), 0);
}

}  // namespace
}  // namespace vermatik
