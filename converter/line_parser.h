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

#include <string>
#include <string_view>
#include <vector>

#include "converter/line_fields.h"

namespace vermatik {

struct LineShape {
  int required = 2;            // numbers that must stand
  bool optionalHeight = true;  // one more number may follow
  bool angles = false;         // the first two are a latitude and a longitude
  bool lonlat = false;         // ... in the order longitude, latitude
  bool id = false;             // the first field is a point number
  bool zoneField = false;      // the first is a UTM zone, a letter may follow it (34s, 32 U)
  int columns[3] = {0, 0, 0};  // with columnCount: the fields (from 0) the numbers stand in
  int columnCount = 0;
};

struct ParsedLine {
  enum class Kind { PassThrough, Values, Error };
  Kind kind = Kind::PassThrough;
  std::string_view id;
  // The numbers as the line holds them, before the input system gives them a meaning (that is
  // TakeValues's, into typed SystemValues): the reading knows only the shape, so they stay
  // plain. In the line's order, but angles always as latitude, longitude; a height last.
  double values[4] = {0, 0, 0, 0};
  int count = 0;              // numbers read, the height included
  char zoneLetter = '\0';     // the letter after a zone field, as written
  std::string_view rest;      // the text after the numbers, verbatim
  bool restField = false;     // a field follows the numbers, empty or not (P1;48.5;11.25;)
  std::vector<Field> fields;  // with the shape's columns, for Values and Error: the
                              // line's fields
  std::string error;          // for Kind::Error: why
};

// A word as the messages quote it: in double quotes, cut after 40 bytes.
std::string QuotedWord(std::string_view word);

// Number-like words after the first word of a point name (Kirche 3: one). A first field that
// holds as many as the line's numbers is read as a name and its numbers, where they read.
int NumbersAfterFirstWord(std::string_view name);

// Blank lines and lines whose first non-blank character is '#' pass through.
void ParseLine(std::string_view line, const LineShape& shape, ParsedLine& out);

}  // namespace vermatik
