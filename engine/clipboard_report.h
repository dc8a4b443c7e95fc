#pragma once

// The report of the current position in every coordinate system, as it goes to the clipboard:
// plain text in code page 1252, line by line.

#include <string>
#include <vector>

namespace vermatik {

struct CoordinateState;

// The report's eleven parts as they go to the clipboard, in code page 1252: the first with
// its CR LF for ClipboardPutText, the others for ClipboardAppendText with newline first
// (with their own CR LF where an empty line follows). Name and country come from the state.
std::vector<std::string> ReportLines(const CoordinateState& state);
// The whole text the clipboard ends up with.
std::string ReportText(const CoordinateState& state);

}  // namespace vermatik
