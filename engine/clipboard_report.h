#pragma once

// The report of the current position in every coordinate system, as it goes to the clipboard:
// plain text in code page 1252, line by line, its lines ended by the platform's LF (the CR LF of
// Windows' clipboard would show as ^M in every Linux program that pastes it).

#include <string>
#include <string_view>
#include <vector>

namespace vermatik {

// The line end of every text this program puts on the clipboard.
inline constexpr std::string_view kClipboardLineEnd = "\n";

struct CoordinateState;

// The report's eleven parts as they go to the clipboard, in code page 1252: the first with
// its line end for ClipboardPutText, the others for ClipboardAppendText with newline first
// (with their own line end where an empty line follows). Name and country come from the state.
std::vector<std::string> ReportLines(const CoordinateState& state);
// The whole text the clipboard ends up with.
std::string ReportText(const CoordinateState& state);

}  // namespace vermatik
