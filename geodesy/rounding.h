#pragma once

#include <cstdint>

namespace vermatik {

// Nearest integer, an exact half going to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Decides Gauss-Krueger strips, UTM zones and bands, and the time zone derived from a
// longitude. Independent of the floating-point rounding mode. Values beyond the int32 range
// saturate (+inf -> INT32_MAX, -inf -> INT32_MIN); NaN gives 0.
std::int32_t Round(double x);

}  // namespace vermatik
