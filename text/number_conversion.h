#pragma once

#include <string_view>

namespace vermatik {

// Result of the strict conversion of a whole text to a number.
struct NumberConversion {
  double value = 0.0;       // 0 whenever errorPos != 0
  int errorPos = 0;         // 0: success; else 1-based position of the first misfit char
  bool outOfRange = false;  // syntax fine but beyond the double range (value is +-inf)
  // The misfit follows a whole number (say a blank after it): valueBefore is what the
  // conversion of the text before the misfit gives, so a reader need not convert it again.
  bool numberBefore = false;
  double valueBefore = 0.0;
};

// The strict conversion: leading blanks, optional sign, digits with an optional "." and
// fraction (at least one digit or the point; a lone point is 0), optional exponent (E/e,
// optional sign, digits). The whole text must be used; errorPos is one past the end when it
// ends too early. Underflow gives 0 (or -0); overflow sets outOfRange, errorPos stays 0.
// When no digit follows the exponent letter (or its sign), the character there is the
// misfit; when the text ends there, the position one past the end. The value is correctly
// rounded and independent of the C locale; digit strings of any length are read.
NumberConversion ConvertNumber(std::string_view text);

}  // namespace vermatik
