#pragma once

// Reference formatters that the tests and the fuzz target hold the program's formatter to:
// the C library's exact decimal conversion, then the second rounding on the digit string.

#include <string>

namespace vermatik::oracle {

// The 18 significant digits of a positive finite ax (digits[0..18), digits[0] standing at
// 10^exponent), correctly rounded from its exact binary value with ties to even, as glibc's
// printf("%.17e") gives them.
void EighteenDigitsByPrintf(double ax, char* digits, int& exponent);

// RealToText as its header describes it, step by step on decimal strings: the 18 digits
// above, half away from zero at |decimals| (at most 18), the sign, the blanks in front
// reckoned before trailing zeros go, the cut at 255 bytes.
std::string RealToTextByDecimalDigits(double x, int width, int decimals);

}  // namespace vermatik::oracle
