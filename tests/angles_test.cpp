/*
 * Pins the two angle conversions at exact values, at sign changes and at special inputs. Results
 * are compared exactly where no rounding is expected, and within a tolerance where dropping whole
 * turns costs digits.
 */
#include "geodesy/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace vermatik {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(DegToRad, PiTimesDegreesOver180) {
  EXPECT_EQ(DegToRad(180.0), kPi);
  EXPECT_EQ(DegToRad(90.0), kPi / 2.0);
  EXPECT_EQ(DegToRad(-90.0), -kPi / 2.0);
  EXPECT_EQ(DegToRad(0.0), 0.0);
  // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of zero needs signbit.
  EXPECT_TRUE(std::signbit(DegToRad(-0.0)));
  EXPECT_TRUE(std::isnan(DegToRad(std::numeric_limits<double>::quiet_NaN())));
}

TEST(RadToDegMod360, FractionOfTurnKeepsSign) {
  EXPECT_DOUBLE_EQ(RadToDegMod360(-kPi / 2.0), -90.0);
  // 5/2 pi is 450 degrees: one turn is dropped and 90 remains. The sign follows the input, so -450
  // gives -90, not 270.
  EXPECT_NEAR(RadToDegMod360(5.0 * kPi / 2.0), 90.0, 1e-12);
  EXPECT_EQ(RadToDegMod360(2.0 * kPi), 0.0);
  EXPECT_NEAR(RadToDegMod360(-5.0 * kPi / 2.0), -90.0, 1e-12);
  EXPECT_NEAR(RadToDegMod360(DegToRad(359.5)), 359.5, 1e-12);  // inside one turn: unchanged
  EXPECT_NEAR(RadToDegMod360(DegToRad(-359.5)), -359.5, 1e-12);
  EXPECT_NEAR(RadToDegMod360(DegToRad(7.0)), 7.0, 1e-13);
}

TEST(RadToDegMod360, HugeAndNonFiniteInput) {
  EXPECT_EQ(RadToDegMod360(1e300), 0.0);  // no fraction left in such a number
  EXPECT_EQ(RadToDegMod360(-1e300), 0.0);
  const double big = RadToDegMod360(1e10);
  EXPECT_GT(big, 0.0);
  EXPECT_LT(big, 360.0);
  EXPECT_TRUE(std::isnan(RadToDegMod360(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isnan(RadToDegMod360(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace vermatik
