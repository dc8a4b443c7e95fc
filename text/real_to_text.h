#pragma once

#include <string>

namespace vermatik {

// The one formatter for reals. x is taken to 18 significant digits (ties to even), then
// rounded half away from zero at |decimals| (at most 18) decimals; "-" whenever x is
// negative, even if all shown digits are zero. Blanks in front up to width (at most 255);
// never cut to width. With negative decimals trailing zeros (and then the point) are removed.
// -0.0 is not negative. Non-finite values give "NaN", "Inf" or "-Inf", padded to width like
// digits. The text is cut at 255 bytes, which takes a magnitude of 1e235 or more.
// Independent of the C locale.
std::string RealToText(double x, int width, int decimals);

// RealToText appended to out (its capacity is kept, so a loop formats without allocating).
void AppendRealText(std::string& out, double x, int width, int decimals);

}  // namespace vermatik
