/*
 * Pins the angle helpers at the values where they are easiest to break. Results that must come out
 * bit for bit use EXPECT_EQ, and those that pass through a rounded pi get a small tolerance. Zeros
 * need a second check with signbit, because -0.0 == 0.0 holds and a lost sign would go unseen. The
 * tests share no state, so their order does not matter.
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
  EXPECT_TRUE(std::signbit(DegToRad(-0.0)));
  EXPECT_TRUE(std::isnan(DegToRad(std::numeric_limits<double>::quiet_NaN())));
}

TEST(RadToDegMod360, FractionOfTurnKeepsSign) {
  EXPECT_DOUBLE_EQ(RadToDegMod360(-kPi / 2.0), -90.0);
  // 5 pi / 2 is 1.25 turns: the whole turn drops out and 0.25 * 360 = 90 remains.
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
  // 1e10 radians are about 1.6e9 turns, which leaves a double some 22 bits for the fraction, so
  // only the range is checked.
  const double big = RadToDegMod360(1e10);
  EXPECT_GT(big, 0.0);
  EXPECT_LT(big, 360.0);
  EXPECT_TRUE(std::isnan(RadToDegMod360(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::isnan(RadToDegMod360(std::numeric_limits<double>::quiet_NaN())));
}

// Each reduction's ends: the signs of 180 and 0, odd and even multiples of 180, huge and
// non-finite values. The half turn's results are those the window's location file writes.
TEST(AngleInHalfTurn, BoundariesTakeTheArgumentsSign) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double kMax = std::numeric_limits<double>::max();
  struct Case {
    double in;
    double halfTurn;  // AngleInHalfTurn
    double turn;      // AngleInTurn
  };
  // 190 gives 190 - 360 = -170 in the half turn and stays 190 in the turn. 540 stops at 180 and
  // -540 at -180, to which the turn adds 360.
  const Case cases[] = {
      {7.5, 7.5, 7.5},
      {-7.5, -7.5, 352.5},
      {0.0, 0.0, 0.0},
      {-0.0, -0.0, -0.0},
      {180.0, 180.0, 180.0},
      {-180.0, -180.0, 180.0},
      {190.0, -170.0, 190.0},
      {-190.5, 169.5, 169.5},
      {360.0, 0.0, 0.0},
      {-360.0, -0.0, -0.0},
      {540.0, 180.0, 180.0},
      {-540.0, -180.0, 180.0},
      {900.0, 180.0, 180.0},
      {900.25, 180.25 - 360.0, 180.25},
      {1e300, 0.0, 0.0},  // a whole number of turns
      {1e20, -80.0, 280.0},
      {std::nextafter(0.0, -1.0), std::nextafter(0.0, -1.0), 360.0},  // the sum rounds up
      {-kMax, -128.0, 232.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    const double half = AngleInHalfTurn(c.in);
    EXPECT_EQ(half, c.halfTurn);
    EXPECT_EQ(std::signbit(half), std::signbit(c.halfTurn));
    const double turn = AngleInTurn(c.in);
    EXPECT_EQ(turn, c.turn);
    EXPECT_EQ(std::signbit(turn), std::signbit(c.turn));
  }
  // Subtracting or adding 360 until the value lies in -180..180 gives exactly the same.
  for (double x = -100000.0; x <= 100000.0; x += 77.123456789) {
    // Both loops compare strictly, so 180 and -180 stay as they are.
    double looped = x;
    while (looped > 180.0) looped -= 360.0;
    while (looped < -180.0) looped += 360.0;
    ASSERT_EQ(AngleInHalfTurn(x), looped) << x;
    ASSERT_EQ(AngleInTurn(x), looped < 0.0 ? looped + 360.0 : looped) << x;
  }
  // Subtracting 360 from 1e300 changes nothing, so the loop above would never end here; only the
  // range can be checked.
  for (double x : {1e300, -1e300, 1e17 + 3.0, -kMax}) {
    const double half = AngleInHalfTurn(x);
    EXPECT_TRUE(half >= -180.0 && half <= 180.0) << x << " -> " << half;
  }
  // Infinity passes through the half turn unchanged but becomes NaN in the turn.
  EXPECT_EQ(AngleInHalfTurn(kInf), kInf);
  EXPECT_EQ(AngleInHalfTurn(-kInf), -kInf);
  EXPECT_TRUE(std::isnan(AngleInHalfTurn(std::nan(""))));
  EXPECT_TRUE(std::isnan(AngleInTurn(kInf)));
  EXPECT_TRUE(std::isnan(AngleInTurn(std::nan(""))));
}

}  // namespace
}  // namespace vermatik
