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

// The two longitude reductions; every whole turn comes off exactly, so neither rounds.
//
// Degrees into [-180, 180], as GeographicLib's AngNormalize: a result of +-180 or +-0 takes
// the sign of the argument (540 -> 180, -540 -> -180, -360 -> -0), which is what subtracting or
// adding 360 until the value lies in -180..180 would give. An angle already in that range comes
// back at once (the library's remainder is slow); +-inf and NaN come back as they are.
inline double AngleInHalfTurn(double degrees) {
  if (std::fabs(degrees) <= 180.0 || !std::isfinite(degrees)) return degrees;
  const double r = std::remainder(degrees, 360.0);
  return std::fabs(r) == 180.0 ? std::copysign(180.0, degrees) : r;
}

// Degrees into [0, 360]: the remainder toward zero of a full turn, 360 added to a negative one.
// 360 itself comes back only where that addition rounds (a remainder above -3e-14), so that a
// zone or strip rule counting from 0 must clamp its last one. +-inf and NaN give NaN.
inline double AngleInTurn(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  return r < 0.0 ? r + 360.0 : r;
}

}  // namespace vermatik
