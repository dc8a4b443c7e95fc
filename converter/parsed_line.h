#pragma once

// What a line's readers work to and fill: the shape the input system gives a line, and the
// line as read.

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

  // The most numbers a line holds: the required ones and the height.
  int MostNumbers() const { return required + (optionalHeight ? 1 : 0); }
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

}  // namespace vermatik
