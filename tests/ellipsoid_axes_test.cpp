/*
 * Checks how typed axis lengths in km become an ellipsoid in metres. TakeOverAxes merges up to two
 * numbers into the current pair, and returns that pair unchanged, with the axis to blame, if the
 * merged one is refused. AreAxesInRange is checked directly in metres for order and size.
 */
#include "engine/ellipsoid_axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace vermatik {
namespace {

TEST(TakeOverAxes, EachNumberSetsItsAxisUnlessThePairIsRefused) {
  struct Case {
    std::optional<double> aKm;
    std::optional<double> bKm;
    Ellipsoid axes;
    AxisFault fault;
  };
  const Ellipsoid bessel = BesselEllipsoid;
  // A missing number keeps the current axis, and the merged pair is judged: 7000 km alone gives b
  // = 7000000 m, above Bessel's a of 6377397.155 m, so b is blamed. With both lengths too small,
  // as in 999 and 999, a is named first.
  const Case cases[] = {
      {6378.137, 6356.752, {6378137.0, 6356752.0}, AxisFault::kNone},
      {std::nullopt, 6000.0, {bessel.a, 6000000.0}, AxisFault::kNone},
      {6400.0, std::nullopt, {6400000.0, bessel.b}, AxisFault::kNone},
      {std::nullopt, std::nullopt, bessel, AxisFault::kNone},  // nothing would result
      {std::nullopt, 7000.0, bessel, AxisFault::kB},
      {6300.0, std::nullopt, bessel, AxisFault::kA},
      {6356.0, 6377.0, bessel, AxisFault::kB},  // b greater than a
      {0.0, 6356.0, bessel, AxisFault::kA},
      {6377.0, -6356.0, bessel, AxisFault::kB},
      {6377397.155, 6356.0, bessel, AxisFault::kA},  // metres
      {999.0, 999.0, bessel, AxisFault::kA},
      {100000.0, 1000.0, {1e8, 1e6}, AxisFault::kNone},  // the edges of the range
      {std::nan(""), 6356.0, bessel, AxisFault::kA},
      {6377.0, HUGE_VAL, bessel, AxisFault::kB},
  };
  for (const Case& c : cases) {
    // Only labels a failure; a missing number shows as -1.
    SCOPED_TRACE(c.aKm.value_or(-1.0));
    SCOPED_TRACE(c.bKm.value_or(-1.0));
    const AxesTakenOver taken = TakeOverAxes(c.aKm, c.bKm, bessel);
    EXPECT_EQ(taken.axes.a, c.axes.a);
    EXPECT_EQ(taken.axes.b, c.axes.b);
    EXPECT_EQ(taken.fault, c.fault);
  }
}

TEST(AreAxesInRange, SoundAndEarthSized) {
  EXPECT_TRUE(AreAxesInRange(BesselEllipsoid.a, BesselEllipsoid.b));
  EXPECT_TRUE(AreAxesInRange(6378137.0, 6378137.0));  // a sphere
  EXPECT_FALSE(AreAxesInRange(6356000.0, 6377000.0));
  EXPECT_FALSE(AreAxesInRange(1e8 + 1.0, 6e6));
  EXPECT_FALSE(AreAxesInRange(6e6, 1e6 - 1.0));
  EXPECT_TRUE(IsSoundEllipsoid(1.0, 1.0));  // sound, but no earth
  EXPECT_FALSE(AreAxesInRange(1.0, 1.0));
}

}  // namespace
}  // namespace vermatik
