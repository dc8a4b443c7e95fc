#include "geodesy/rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>

namespace vermatik {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct RoundCase {
  double x;
  std::int32_t rounded;
};

// Rows by topic: plain; ties to even; the zone and band ties; one ulp beside 0.5 and 2.5;
// the ends of the int32 range.
constexpr RoundCase kCases[] = {
    {0.0, 0},
    {-0.0, 0},
    {1.2, 1},
    {-1.7, -2},
    {0.5, 0},
    {1.5, 2},
    {2.5, 2},
    {-0.5, 0},
    {-1.5, -2},
    {-2.5, -2},
    {60.5, 60},
    {19.5, 20},
    {0.49999999999999994, 0},
    {0.5000000000000001, 1},
    {2.4999999999999996, 2},
    {-2.5000000000000004, -3},
    {2147483646.5, 2147483646},
    {2147483647.4, kMax},
    {-2147483648.4, kMin},
    {-2147483648.5, kMin},
};

TEST(Round, NearestWithTiesToEven) {
  for (const RoundCase& c : kCases) EXPECT_EQ(Round(c.x), c.rounded) << c.x;
}

TEST(Round, IgnoresTheRoundingMode) {
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  const std::int32_t tie = Round(2.5);
  const std::int32_t below = Round(2.4);
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(tie, 2);
  EXPECT_EQ(below, 2);
}

TEST(Round, SaturatesAndMapsNaNToZero) {
  EXPECT_EQ(Round(2147483647.5), kMax);  // the even neighbour 2^31 is out of range
  EXPECT_EQ(Round(1e300), kMax);
  EXPECT_EQ(Round(std::numeric_limits<double>::infinity()), kMax);
  EXPECT_EQ(Round(-1e300), kMin);
  EXPECT_EQ(Round(-std::numeric_limits<double>::infinity()), kMin);
  EXPECT_EQ(Round(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace vermatik
