#pragma once

// The first rounding of RealToText: a positive finite double to 18 significant decimal
// digits, correctly rounded from its exact binary value, ties to even.

namespace vermatik {

inline constexpr int kSignificantDigits = 18;

// digits[0..18) with digits[0] standing at 10^exponent.
void EighteenDigits(double ax, char* digits, int& exponent);

}  // namespace vermatik
