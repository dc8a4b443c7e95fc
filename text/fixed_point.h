#pragma once

// Fixed-point digits by integer arithmetic, for the common case where one product decides
// the rounding: shared by the program's own formatter and the converter's.

#include <cstdint>

namespace vermatik {

inline constexpr int kMaxFastDecimals = 17;

// |v| * 10^decimals rounded to the nearest integer, when that is surely the rounding of v's
// exact binary value: false near a half (where the kind of rounding matters), at 4e15 and
// beyond, for NaN and for decimals outside 0..kMaxFastDecimals. Away from a half every
// rounding that goes through at least 18 significant digits first ends at the same integer.
bool ScaledExactly(double v, int decimals, std::uint64_t& scaled);

// Room WriteFixed needs before end: 16 digits, the point, a leading "0".
inline constexpr int kFixedTextRoom = 24;

// Writes scaled / 10^decimals (decimals 0..kMaxFastDecimals) as digits, with `point` and
// `decimals` digits after it when decimals > 0, ending just before end; no sign. A "0" stands
// before the point when the whole part is zero. Returns the first character written.
char* WriteFixed(char* end, std::uint64_t scaled, int decimals, char point = '.');

}  // namespace vermatik
