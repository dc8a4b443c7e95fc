#include "geodesy/utm_zone.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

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
    EXPECT_EQ(UtmZoneLabel(c.lon, c.lat), c.label) << c.lon << ", " << c.lat;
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
    EXPECT_EQ(UtmZoneLabel(c.lon, c.lat), c.label) << c.lon << ", " << c.lat;
  }
}

TEST(UtmZoneLabel, HugeAndNonFiniteInput) {
  for (const double lon : {1e17, -1e17, 1e300, -1e300, 1.7e308, -1.7e308}) {
    const std::string label = UtmZoneLabel(lon, 50.0);
    ASSERT_GE(label.size(), 3u) << lon;
    const int zone = std::stoi(label);
    EXPECT_GE(zone, 1) << lon;
    EXPECT_LE(zone, 60) << lon;
    EXPECT_EQ(label.substr(label.size() - 2), " U") << lon;
  }
  for (const double bad : {kNaN, kInf, -kInf}) {
    EXPECT_EQ(UtmZoneLabel(bad, 50.0), "") << bad;
    EXPECT_EQ(UtmZoneLabel(7.0, bad), "") << bad;
  }
}

}  // namespace
}  // namespace vermatik
