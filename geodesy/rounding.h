#pragma once

#include <cstdint>

namespace vermatik {

// Nearest integer, an exact half going to the even one. Decides Gauss-Krueger strips, UTM
// zones and bands, and the time zone derived from a longitude. Out of range and NaN input
// give a defined value: saturated to the int32 range, NaN to 0.
std::int32_t Round(double x);

}  // namespace vermatik
