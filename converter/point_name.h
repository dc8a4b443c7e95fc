#pragma once

// The point number or name in front of a line's numbers (--id): a word, a quoted name, or the
// whole first field where separators set the fields apart.

#include <cstddef>
#include <string_view>

#include "converter/parsed_line.h"

namespace vermatik {

// Number-like words after the first word of a point name (Kirche 3: one). A first field that
// holds as many as the line's numbers is read as a name and its numbers, where they read.
int NumbersAfterFirstWord(std::string_view name);

namespace reading {

// The point name at k. Where the line's fields are set apart by a semicolon, a tab or a
// comma (one of them after the name, and as many more as the numbers need), the whole first
// field, blanks and all (Kirche 3;48,5;11,25); else the first word. A first field that holds
// numbers enough for the line after its first word may be the name and its numbers as well:
// `wordEnd` then tells where its first word ends. Returns where the numbers begin.
std::size_t TakeId(std::string_view line, std::size_t k, const LineShape& shape, ParsedLine& out,
                   std::size_t& wordEnd);

}  // namespace reading

}  // namespace vermatik
