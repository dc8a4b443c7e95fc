#pragma once

// A line read field by field, as spreadsheets write it (RFC 4180): the numbers in fields of their
// own, chosen by --columns or following the point number, and a height in the field after.

#include <string_view>

#include "converter/parsed_line.h"

namespace vermatik::reading {

// A line read field by field: with the shape's columns, or where a field is quoted. The
// numbers stand in fields of their own; what the others hold passes as it came.
void ParseFields(std::string_view line, const LineShape& shape, ParsedLine& out);

}  // namespace vermatik::reading
