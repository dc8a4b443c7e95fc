#pragma once

namespace vermatik {

// Degrees to radians: pi * x / 180.
double DegToRad(double x);

// Radians to degrees below one full turn: the fractional part (toward zero) of x / (2 pi),
// times 360. Keeps the sign of x; an angle strictly inside -2pi..2pi comes back unchanged.
double RadToDegMod360(double x);

}  // namespace vermatik
