#pragma once

#include <cmath>

namespace vermatik {

// Degrees to radians: pi * x / 180, in that order, so that 180 * DegToRad(x) / pi gives x
// back exactly for the strip boundaries (4.5 -> 4.5). |x| above about 5.7e307 overflows to
// +-inf; NaN stays NaN.
double DegToRad(double x);

// Radians to degrees below one full turn: the fractional part (toward zero) of
// x / 6.283185307179586, times 360. Keeps the sign of x and stays within -360..360 (exclusive);
// an angle strictly inside -2pi..2pi comes back unchanged, as degrees. Multiples of 2pi give 0,
// so do finite values too large to have a fraction; +-inf and NaN give NaN.
double RadToDegMod360(double x);

// Degrees reduced into -180..180 by the remainder of a full turn (exact; 180 and -180 stay),
// at once for an angle already in that range (the library's remainder is slow).
inline double RemainderOfTurn(double degrees) {
  return std::fabs(degrees) <= 180.0 ? degrees : std::remainder(degrees, 360.0);
}

}  // namespace vermatik
