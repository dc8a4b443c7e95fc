#pragma once

// An angle read from a line: decimal degrees, or degrees, minutes and seconds with marks, with
// blanks, after or before a hemisphere letter; and the check that a line writes both alike.

#include <cstddef>

#include "converter/line_cursor.h"
#include "converter/parsed_line.h"

namespace vermatik::reading {

// How an angle was written: lines must write both the same way.
struct AngleForm {
  bool marks = false;        // a degree mark
  bool letter = false;       // a hemisphere letter
  bool letterFirst = false;  // ... before the angle (N 48 30.250, the receivers' way)
  int parts = 1;             // degrees, minutes, seconds written
};

// An angle at k in decimal degrees or degrees, minutes and seconds, with an optional
// hemisphere letter before or after it; `latitude` tells which letters fit, `first` is the
// form of the line's first angle while its second is read.
bool ReadAngle(const Cursor& c, std::size_t& k, bool latitude, const AngleForm* first,
               double& value, AngleForm& form, ParsedLine& out);

// Both angles written alike: marks on both or neither, letters on both or neither, and on
// the same side.
bool FormsAgree(const AngleForm forms[2], ParsedLine& out);

}  // namespace vermatik::reading
