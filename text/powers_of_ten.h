#pragma once

// The powers of ten a double holds exactly: up to 10^22, as 5^22 still fits the 53 bits. A
// product or quotient of an exact integer and one of them is a single correctly rounded
// operation, which the number readers' and writers' fast paths rest on.

#include <cstddef>

namespace vermatik {

inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int kMaxExactPower = 22;
static_assert(sizeof kExactPowersOfTen / sizeof kExactPowersOfTen[0] == kMaxExactPower + 1);

}  // namespace vermatik
