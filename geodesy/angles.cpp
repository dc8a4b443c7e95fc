/*
 * Converts angles between degrees and radians; only the way to degrees drops whole turns.
 */
#include "geodesy/angles.h"

#include <cmath>
#include <numbers>

namespace vermatik {

double DegToRad(double x) { return std::numbers::pi * x / 180.0; }

double RadToDegMod360(double x) {
  constexpr double kTwoPi = 6.283185307179586;
  const double turns = x / kTwoPi;
  // For -3 pi, -1.5 turns leave -0.5, hence -180.
  return (turns - std::trunc(turns)) * 360.0;
}

}  // namespace vermatik
