#pragma once

// One input line taken apart: an optional point number in front, the numbers of the input
// system, and the text after them, which passes through unchanged.
//
// Numbers are separated by blanks, tabs, semicolons or commas. A comma is a decimal comma
// when the line leaves no doubt: it has more than one field between blanks, tabs or
// semicolons, and the first of those fields that holds a point or a comma between digits
// holds exactly one such comma and no point ("48,5;11,25", "48,5 11,25"); otherwise commas
// separate ("48.5,11.25"). Angles may be degrees, minutes and seconds with or without marks
// (48°30'15.2"N, 48 30 15.2 N, 48 30 15.2N) and a hemisphere letter: N, S, E, O (Ost), W; S
// and W are negative.
//
// A line is read in one way or not at all: it is an error where its numbers could mean
// something else. Degrees, minutes and seconds without marks need a hemisphere letter; both
// angles are written alike (marks on both or neither, letters on both or neither); a
// fraction is not followed by minutes or seconds (48.5°30'); commas between digits that
// could be decimal commas as well as separators (48,5,11,25); more numbers than the system
// takes, or a unit or letters fixed to a number (100m), where the text after the numbers
// begins; an empty field between semicolons or commas before or among the numbers
// (P1;;48.5;11.25, 48.5;;11.25), which could stand for any of them. Text after the numbers
// passes through as long as it does not begin like a number.

#include <string_view>

#include "converter/parsed_line.h"

namespace vermatik {

// Blank lines and lines whose first non-blank character is '#' pass through.
void ParseLine(std::string_view line, const LineShape& shape, ParsedLine& out);

}  // namespace vermatik
