#pragma once

// A line read word by word: its numbers, angles or zone in the shape's order, then the text
// after them, which must not begin like one more.

#include <cstddef>
#include <string_view>

#include "converter/angle_reading.h"
#include "converter/line_cursor.h"
#include "converter/parsed_line.h"

namespace vermatik::reading {

// The line read word by word from k on, past its point number.
void ParseWords(std::string_view line, std::size_t k, const LineShape& shape, ParsedLine& out);

// The number (or angle, or zone) n of the shape at k.
bool ReadNumber(const Cursor& c, std::size_t& k, const LineShape& shape, int n, AngleForm forms[2],
                ParsedLine& out);

// What stands at restAt, after the numbers, must not be taken for more of them: a hemisphere
// (here, or where the line's output is read as latitude and longitude), a number too many,
// a comma that could be a decimal one.
bool RestStandsApart(const Cursor& c, std::size_t restAt, const LineShape& shape, ParsedLine& out);

}  // namespace vermatik::reading
