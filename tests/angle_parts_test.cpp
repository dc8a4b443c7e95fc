#include "engine/angle_parts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "text/real_to_text.h"

namespace vermatik {
namespace {

std::string Shown(double v) {
  const AngleParts parts = SplitAngle(v);
  return RealToText(parts.degrees, 1, 0) + " " + RealToText(parts.minutes, 1, 0) + " " +
         RealToText(parts.seconds, 1, 1);
}

TEST(SplitAngle, SecondsNeverShowAsSixty) {
  struct Case {
    double v;
    const char* shown;
  };
  const Case cases[] = {
      {7.1234567, "7 7 24.4"},
      {51.5, "51 30 0.0"},
      {51.99999, "52 0 0.0"},     // the 0.05" carry
      {51.999986, "51 59 59.9"},  // just below it
      // Within a few units of the last place of a boundary, and so large that v * 60 keeps
      // fewer fraction bits than Frac(v) * 60: the rounding of v * 60 misses the carry (found
      // by clipboard_report_fuzz; the report adds 1e-7 to what it shows).
      {258.69998601111109 + 0.0000001, "258 42 0.0"},
      {898995330.39999986 + 0.0000001, "898995330 24 0.0"},
      {0.0, "0 0 0.0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(c.v), c.shown) << RealToText(c.v, 1, 17);
}

}  // namespace
}  // namespace vermatik
