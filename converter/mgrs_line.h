#pragma once

// A line that holds an MGRS / UTMREF reference: an optional point number in front, the
// reference with or without blanks (32U MA 77282 51048, 32UMA7728251048, 32 U MA 7728251048),
// an optional height, and the text after them, which passes through unchanged.
//
// Fields are separated by blanks, tabs, semicolons or commas; a comma between two digits of
// the height is its decimal comma (a reference has no commas). The digits stand in one group
// of even length, halved into easting and northing, or in two groups of equal length; a
// number after them is the height. A field after the reference that starts like a number
// but is none, or a number after the height, makes the line a failed one.

#include <string>
#include <string_view>

#include "converter/line_parser.h"

namespace vermatik {

struct MgrsLine {
  ParsedLine::Kind kind = ParsedLine::Kind::PassThrough;
  std::string_view id;
  std::string reference;  // without blanks, as written
  bool hasHeight = false;
  double height = 0.0;
  std::string_view rest;  // the text after the reference and height, verbatim
  std::string error;      // for Kind::Error: why
};

// Blank lines and lines whose first non-blank character is '#' pass through.
void ParseMgrsLine(std::string_view line, bool id, MgrsLine& out);

}  // namespace vermatik
