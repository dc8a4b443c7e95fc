// Numbers as the converter writes them: the fast path gives exactly what to_chars gives for
// the exact binary value, halves included; angles in degrees, minutes and seconds carry.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "converter/number_format.h"

namespace vermatik {
namespace {

std::string Fixed(double v, int decimals) {
  std::string out;
  AppendFixed(out, v, decimals);
  return out;
}

std::string Reference(double v, int decimals) {
  char text[400];
  const auto end =
      std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals).ptr;
  std::string s(text, end);
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

TEST(ConverterFormat, FixedAgreesWithToCharsEverywhere) {
  std::mt19937_64 random(14);
  std::uniform_real_distribution<double> magnitude(-12.0, 16.0);
  for (int i = 0; i < 200000; ++i) {
    const double v = std::pow(10.0, magnitude(random)) * ((random() & 1) ? -1.0 : 1.0);
    const int decimals = static_cast<int>(random() % 18);
    ASSERT_EQ(Fixed(v, decimals), Reference(v, decimals)) << v << " " << decimals;
  }
  // Exact binary halves go to the even digit, as to_chars rounds them; near-halves either way.
  const struct {
    double v;
    int decimals;
    const char* text;
  } cases[] = {
      {0.125, 2, "0.12"},
      {0.375, 2, "0.38"},
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {-0.125, 2, "-0.12"},
      {0.1249999999, 2, "0.12"},
      {1e300, 2, nullptr},
      {-0.0, 3, "0.000"},
      {-0.0004, 3, "0.000"},
      // The doubles nearest these lie just below the half.
      {5540758.7875, 3, "5540758.787"},
      {9.9999995, 6, "9.999999"},
      {123.0, 0, "123"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Fixed(c.v, c.decimals), c.text ? std::string(c.text) : Reference(c.v, c.decimals))
        << c.v;
  }
}

// The decimal comma stands where the point stood, on the fast path and the slow one.
TEST(ConverterFormat, DecimalCommaInPlaceOfThePoint) {
  const struct {
    double v;
    int decimals;
  } cases[] = {{5540758.788, 3}, {-0.125, 2}, {1e300, 2},    {-1e20, 5}, {123.0, 0},
               {-0.0004, 3},     {0.5, 17},   {INFINITY, 3}, {NAN, 2}};
  for (const auto& c : cases) {
    std::string expected = Reference(c.v, c.decimals);
    if (const auto point = expected.find('.'); point != std::string::npos) expected[point] = ',';
    std::string out;
    AppendFixed(out, c.v, c.decimals, ',');
    EXPECT_EQ(out, expected) << c.v;
  }
  std::string dms;
  AppendDms(dms, 48.504222222222, 1, Axis::Latitude, ',');
  EXPECT_EQ(dms, "48°30'15,2\"N");
}

TEST(ConverterFormat, DegreesMinutesSeconds) {
  const struct {
    double v;
    int decimals;
    Axis axis;
    const char* text;
  } cases[] = {
      {48.504222222222, 1, Axis::Latitude, "48°30'15.2\"N"},
      {-33.5, 0, Axis::Latitude, "33°30'00\"S"},
      {-70.25, 2, Axis::Longitude, "70°15'00.00\"W"},
      {7.0, 3, Axis::Longitude, "7°00'00.000\"E"},
      {48.99999999, 2, Axis::Latitude, "49°00'00.00\"N"},    // 59.99996" carries into the degree
      {-0.0000000001, 3, Axis::Latitude, "0°00'00.000\"N"},  // no S for a zero
      {179.9999999999, 5, Axis::Longitude, "180°00'00.00000\"E"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendDms(out, c.v, c.decimals, c.axis);
    EXPECT_EQ(out, c.text) << c.v;
  }
}

}  // namespace
}  // namespace vermatik
