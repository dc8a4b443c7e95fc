#pragma once

#include <string>

namespace vermatik {

// The one formatter for reals. x is taken to 18 significant digits (ties to even), then
// rounded half away from zero at |decimals| (at most 18) decimals; "-" whenever x is
// negative, even if all shown digits are zero. Blanks in front up to width (at most 255);
// never cut to width. With negative decimals trailing zeros (and then the point) are removed.
// Non-finite values give "NaN", "Inf" or "-Inf"; the text is cut at 255 bytes.
std::string RealToText(double x, int width, int decimals);

}  // namespace vermatik
