#pragma once

// The text rule of a validated number field, kept free of widgets so it can be tested alone.

#include <cstddef>
#include <string_view>

#include "text/number_conversion.h"

namespace vermatik {

// A validated field is read with room for this many characters; the rest is not looked at.
inline constexpr std::size_t kFieldNumberChars = 49;

// The strict conversion of ConvertNumber on the first 49 characters of text, with these
// additions: an empty text fails at position 1; when the first misfit is a comma, it becomes a
// point and the text is converted once more (so one decimal comma is accepted, a second one
// fails at its own position); a number beyond the double range fails at position 1 (with
// outOfRange set). On failure value is 0 and errorPos the 1-based position of the offending
// character, one past the end when the text ends too early.
NumberConversion ConvertFieldText(std::string_view text);

}  // namespace vermatik
