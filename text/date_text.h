#pragma once

#include <string>

namespace vermatik {

// DD.MM.YY; day held as a real counts from its whole part after adding 0.00001, yy is year
// modulo 100 (0..99 for any year). Day and month are expected in 1..99; others are written
// like a 2-wide field that widens, clamped to -99..999 (a NaN day as 0), so the text never
// exceeds 10 bytes.
std::string FormatDate(int year, int month, float day);

// Today's date from the system clock (local time) as DD.MM.YY.
std::string TodayText();

}  // namespace vermatik
