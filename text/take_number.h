#pragma once

#include <string>
#include <string_view>

namespace vermatik {

// Takes the first number off the front of text, skipping what cannot begin a number and
// accepting one decimal comma; the text keeps what follows the number. 0 when there is none.
// A number beyond the double range comes back as +-inf.
double TakeNumber(std::string& text);

// TakeNumber on a copy of text.
double TextToNumber(std::string_view text);

}  // namespace vermatik
