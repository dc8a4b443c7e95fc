/*
 * Checks that a zone derived from a previous zone and a longitude ends within -12 to 13, even for
 * infinite, NaN or huge input, and then pins the exact results at the edges.
 */
#include "engine/time_zone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vermatik {
namespace {

TEST(DerivedTimeZone, EndsInRangeForAnyValue) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float zone;
    double laenge;
  };
  // At 1e30 a float cannot change by 24, so taking off one day at a time would never end.
  const Case cases[] = {{kInf, 30.0},      {kNaN, 30.0},
                        {-kInf, 1e300},    {1e30f, 1.5e31},
                        {-1e30f, -1.5e31}, {100.0f, std::nan("")},
                        {37.0f, 1e9},      {100.0f, -std::numeric_limits<double>::infinity()}};
  for (const Case& c : cases) {
    const float zone = DerivedTimeZone(c.zone, LongitudeDegrees(c.laenge));
    // Both comparisons are false for NaN, so a NaN result fails too.
    EXPECT_TRUE(zone >= -12.0f && zone <= 13.0f) << c.zone << " " << c.laenge << " -> " << zone;
  }
  // Without a usable previous zone the longitude alone decides: 30 / 15 = 2.
  EXPECT_EQ(DerivedTimeZone(kNaN, LongitudeDegrees(30.0)), 2.0f);
  EXPECT_EQ(DerivedTimeZone(100.0f, LongitudeDegrees(std::nan(""))),
            4.0f);  // kept, then days back: 100 - 96
  EXPECT_EQ(DerivedTimeZone(37.0f, LongitudeDegrees(555.0)),
            13.0f);  // 37 stays near 37, 13 is the top
  EXPECT_EQ(DerivedTimeZone(-36.0f, LongitudeDegrees(-540.0)), -12.0f);  // and -12 the bottom
}

}  // namespace
}  // namespace vermatik
