#pragma once

#include <string>

namespace vermatik {

// DD.MM.YY; day held as a real counts from its whole part after adding 0.00001.
std::string FormatDate(int year, int month, float day);

// Today's date from the system clock (local time) as DD.MM.YY.
std::string TodayText();

}  // namespace vermatik
