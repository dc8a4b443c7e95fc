#pragma once

// What a line holds that decides how its commas and letters are read: one pass to tell whether
// the slower readings are needed at all, and the decimal-comma decision for a line or a field.

#include <string_view>

namespace vermatik::reading {

// What a line holds that the slower readings need: most lines have neither, and one pass
// over them, eight bytes at a time, is cheaper than the lookahead these spare.
struct LineMarks {
  bool comma = false;    // without one no comma can be decimal
  bool letters = false;  // a byte from 'A' up: without one no angle has marks or a letter
};

LineMarks MarksOf(std::string_view s);

// Commas are decimal ones where the line has more than one field between blanks, tabs or
// semicolons and the first field with a point or a comma between digits has one such comma
// and no point.
bool DecideDecimalComma(std::string_view s);

// Commas separate here (no field decides for decimal commas), yet a field holds more than
// one comma between digits and no number has a point: 48,5,11,25 may be two numbers or four.
bool AmbiguousCommas(std::string_view s);

// A comma in a field of its own can only be a decimal one: one of them, between digits, and
// no point.
bool FieldHasDecimalComma(std::string_view s);

}  // namespace vermatik::reading
