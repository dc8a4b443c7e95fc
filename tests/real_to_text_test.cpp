#include "text/real_to_text.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "tests/support/text_oracles.h"
#include "text/number_conversion.h"

namespace vermatik {
namespace {

struct Case {
  double x;
  int width;
  int decimals;
  const char* expected;
};

void ExpectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(RealToText(c.x, c.width, c.decimals), c.expected)
        << "x=" << c.x << " width=" << c.width << " decimals=" << c.decimals;
  }
}

TEST(RealToText, FixedPointAndPadding) {
  ExpectAll({
      {3.14159, 10, 4, "    3.1416"},
      {3456.1234, 1, 3, "3456.123"},
      {3456.1234567, 14, 4, "     3456.1235"},
      {7.0, 1, 2, "7.00"},
      {-12.5, 8, 1, "   -12.5"},
      {0.0, 1, 2, "0.00"},
      {0.75, 1, 2, "0.75"},        // a single "0" before the point
      {123456.0, 3, 0, "123456"},  // longer than the width: never cut
      {5.0, -4, 1, "5.0"},         // a negative width pads nothing
  });
}

TEST(RealToText, HalvesGoAwayFromZero) {
  ExpectAll({
      {0.125, 1, 2, "0.13"},
      {-0.125, 1, 2, "-0.13"},
      {2.5, 1, 0, "3"},
      {-2.5, 1, 0, "-3"},
      {0.5, 1, 0, "1"},
      {1.5, 1, 0, "2"},
      {0.00049, 1, 3, "0.000"},
      {0.0005, 1, 3, "0.001"},
      {std::nextafter(0.125, 0.0), 1, 2, "0.12"},
      {std::nextafter(0.125, 1.0), 1, 2, "0.13"},
  });
}

TEST(RealToText, CarryAddsADigit) {
  ExpectAll({
      {9.996, 1, 2, "10.00"},
      {-9.996, 1, 2, "-10.00"},
      {99.5, 1, 0, "100"},
      {0.0006, 1, 3, "0.001"},  // the carry lands on a digit the value did not have
      {0.9996, 1, 3, "1.000"},
  });
}

TEST(RealToText, MinusStaysWhenDigitsAreZero) {
  ExpectAll({
      {-0.0004, 1, 3, "-0.000"},
      {-0.0004, 1, 0, "-0"},
      {-5e-324, 1, 18, "-0.000000000000000000"},
      {-0.0, 1, 2, "0.00"},  // -0.0 is not below zero
  });
}

// The second rounding works on the 18-digit string, not on the binary value: a value whose
// binary form lies just below a half rounds up only when its 18 digits already read as the
// half. Expected digits come from the exact binary expansion.
TEST(RealToText, RoundsTheEighteenDigitString) {
  ExpectAll({
      // 2.67499999999999982236...: 18 digits 2.67499999999999982, below the half.
      {2.675, 1, 2, "2.67"},
      // 1.00499999999999989341...: 18 digits 1.00499999999999989.
      {1.005, 1, 2, "1.00"},
      {1.0049999999999999, 1, 2, "1.00"},
      // 0.124499999999999999556...: 18 digits 0.124500000000000000, the half itself.
      {0.1245, 1, 3, "0.125"},
      {std::nextafter(0.1245, 0.0), 1, 3, "0.124"},  // 0.124499999999999986
      // 1.06049999999999999822...: 18 digits 1.06050000000000000.
      {1.0605, 1, 3, "1.061"},
      {std::nextafter(1.0605, 0.0), 1, 3, "1.060"},  // 1.06049999999999978
      // 0.12550000000000000044...: above the half in binary as well.
      {0.1255, 1, 3, "0.126"},
      {std::nextafter(0.1255, 0.0), 1, 3, "0.125"},  // 0.125499999999999973
  });
}

TEST(RealToText, EighteenDigitsTieToEven) {
  // 123 + 2^-16 = 123.0000152587890625 has 19 digits ending in 5.
  ExpectAll({
      {123.0 + std::ldexp(1.0, -16), 1, 15, "123.000015258789062"},
      {123.0 + 3 * std::ldexp(1.0, -16), 1, 15, "123.000045776367188"},
      {1.0 / 3.0, 1, 18, "0.333333333333333315"},
  });
}

TEST(RealToText, DecimalsAreTakenAtMostEighteen) {
  EXPECT_EQ(RealToText(1.0 / 3.0, 1, 25), "0.333333333333333315");
  EXPECT_EQ(RealToText(0.5, 1, -32768), "0.5");
}

// Both ways of the formatter must answer exactly as the reference on decimal strings does:
// random magnitudes, every width and decimal count, and above all the values next to a half of
// the last decimal, where the two roundings differ from a single one.
TEST(RealToText, AgreesWithTheDecimalStringReferenceEverywhere) {
  std::mt19937_64 random(15);
  std::uniform_real_distribution<double> magnitude(-20.0, 20.0);
  const auto expectSame = [](double x, int width, int decimals) {
    ASSERT_EQ(RealToText(x, width, decimals), oracle::RealToTextByDecimalDigits(x, width, decimals))
        << std::hexfloat << x << " width=" << width << " decimals=" << decimals;
  };
  for (int i = 0; i < 300000; ++i) {
    const double x = std::pow(10.0, magnitude(random)) * ((random() & 1) ? -1.0 : 1.0);
    const int width = static_cast<int>(random() % 30);
    const int decimals = static_cast<int>(random() % 41) - 20;
    expectSame(x, width, decimals);
    // A half of the last decimal shown, and its neighbours a few ulps away.
    const int d = static_cast<int>(random() % 18);
    const double scale = std::pow(10.0, d);
    const double half = (std::floor(std::fabs(x) * scale) + 0.5) / scale;
    double near = half;
    for (int step = 0; step < 4; ++step) near = std::nextafter(near, 0.0);
    for (int step = 0; step < 8; ++step, near = std::nextafter(near, 1e300)) {
      expectSame(near, 14, d);
      expectSame(-near, 1, -d);
    }
  }
  for (double x : {0.0, -0.0, 5e-324, -5e-324, 0.5, 4e15, 3.9999999999999995e15, 1e300}) {
    for (int decimals : {0, 4, 17, 18, -17}) expectSame(x, 14, decimals);
  }
}

TEST(RealToText, NegativeDecimalsDropTrailingZeros) {
  ExpectAll({
      {52.5, 1, -3, "52.5"},
      {7.0, 1, -3, "7"},
      {13.12549, 1, -3, "13.125"},
      {0.0004, 1, -3, "0"},
      {-0.0004, 1, -3, "-0"},
      {1.5, 1, -3, "1.5"},
      {2.0, 1, -3, "2"},
      {0.0, 1, -3, "0"},
      {100.0, 1, -3, "100"},
      {-0.0001, 1, -3, "-0"},
      {100.0, 1, -1, "100"},
      // Padded to eight with 1.50, then the zero goes and no blank comes back.
      {1.5, 8, -2, "    1.5"},
      {1.5, 8, 2, "    1.50"},
  });
}

TEST(RealToText, WidthIsTakenAtMost255) {
  const std::string text = RealToText(1.0, 1000, 0);
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.substr(253), " 1");
}

TEST(RealToText, HugeValuesAreCutAt255) {
  // 1e300 to 18 digits is 1.00000000000000005e300: those digits, then zeros.
  const std::string huge = RealToText(1e300, 1, 2);
  EXPECT_EQ(huge.size(), 255u);
  EXPECT_EQ(huge.substr(0, 18), "100000000000000005");
  EXPECT_EQ(huge.find_first_not_of('0', 18), std::string::npos);

  const std::string most = RealToText(-std::numeric_limits<double>::max(), 300, -3);
  EXPECT_EQ(most.size(), 255u);
  EXPECT_EQ(most.substr(0, 19), "-179769313486231571");

  // The double nearest 1e35 is 99999999999999996863...: 18 digits, then zeros.
  EXPECT_EQ(RealToText(1e35, 1, -2), "99999999999999996900000000000000000");
}

TEST(RealToText, NonFiniteValuesHaveFixedTexts) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  ExpectAll({
      {std::numeric_limits<double>::quiet_NaN(), 1, 4, "NaN"},
      {-std::numeric_limits<double>::quiet_NaN(), 1, 4, "NaN"},
      {kInf, 1, 4, "Inf"},
      {-kInf, 1, -3, "-Inf"},
      {kInf, 6, 2, "   Inf"},
  });
}

TEST(RealToText, IgnoresTheNumericLocale) {
  const char* german = nullptr;
  const auto find = [&german] {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE@euro"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        german = name;
        return;
      }
    }
  };
  find();
  if (german == nullptr) {
    // A normal user without sudo has the clone's own copy (LOCPATH is read at each setlocale).
    ::setenv("LOCPATH", VERMATIK_SOURCE_DIR "/build/locale", 1);
    find();
    ::unsetenv("LOCPATH");
  }
  ASSERT_NE(german, nullptr) << "no German locale: tools/ensure-locale.sh makes de_DE.UTF-8";
  EXPECT_EQ(RealToText(3.14159, 1, 4), "3.1416");
  EXPECT_EQ(ConvertNumber("2.5").value, 2.5);
  EXPECT_EQ(ConvertNumber("2,5").errorPos, 2);
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace vermatik
