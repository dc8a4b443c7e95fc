#include "geodesy/rounding.h"

#include <cmath>
#include <limits>

namespace vermatik {

std::int32_t Round(double x) {
  constexpr double kMaxHalf = 2147483647.5;  // ties to the even 2^31, one past INT32_MAX
  if (std::isnan(x)) return 0;
  if (x >= kMaxHalf) return std::numeric_limits<std::int32_t>::max();
  if (x <= -kMaxHalf - 1.0) return std::numeric_limits<std::int32_t>::min();
  // Truncation and an exact remainder instead of nearbyint, which would follow the current
  // rounding mode, and floor, which is a library call on plain x86-64.
  const auto whole = static_cast<std::int64_t>(x);
  const double fraction = x - static_cast<double>(whole);  // exact, in (-1, 1)
  const bool odd = (whole & 1) != 0;
  std::int64_t rounded = whole;
  if (fraction > 0.5 || (fraction == 0.5 && odd)) ++rounded;
  if (fraction < -0.5 || (fraction == -0.5 && odd)) --rounded;
  return static_cast<std::int32_t>(rounded);
}

}  // namespace vermatik
