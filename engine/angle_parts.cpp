#include "engine/angle_parts.h"

#include <cmath>

#include "geodesy/rounding.h"
#include "text/real_to_text.h"

namespace vermatik {
namespace {

// 0.05 seconds of arc, in degrees: half the last shown digit of the seconds.
constexpr double kHalfTenthSecond = 1.0 / 72000.0;

double Frac(double x) { return x - std::trunc(x); }

}  // namespace

AngleParts SplitAngle(double v) {
  if (Round(Frac(v * 60.0) * 600.0) == 600) v += kHalfTenthSecond;
  AngleParts parts;
  parts.degrees = std::trunc(v);
  const double minutes = Frac(v) * 60.0;
  parts.minutes = std::trunc(minutes);
  parts.seconds = Frac(minutes) * 60.0;
  // The test above reckons on v * 60, the seconds on Frac(v) * 60: the shown text decides.
  if (RealToText(parts.seconds, 1, 1) == "60.0") {
    parts.seconds = 0.0;
    parts.minutes += 1.0;
    if (parts.minutes == 60.0) {
      parts.minutes = 0.0;
      parts.degrees += 1.0;
    }
  }
  return parts;
}

}  // namespace vermatik
