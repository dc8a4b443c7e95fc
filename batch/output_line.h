#pragma once

// The fixed-width lines of the batch output: two numbers of 14 characters with 4 decimals
// each, nothing between them and nothing after them.

#include <string>
#include <string_view>

#include "files/text_file.h"

namespace vermatik {

inline constexpr int kFieldWidth = 14;
inline constexpr int kFieldDecimals = 4;

// Stands in both fields of a data line whose position or result is not finite, so that no
// "NaN" or "Inf" reaches the file as if it were a coordinate (1252 bytes, 14 wide).
inline constexpr std::string_view kInvalidField = "      ung\xFCltig";

// Rechtswert and Hochwert in metres as a data line in kilometres, into line (its capacity is
// kept, so a run formats without allocating).
void FormatDataLine(double rechtswert, double hochwert, std::string& line);

// The data line of a line without a finite position or result.
void FormatInvalidLine(std::string& line);

// Writes text as one line to file, and first to the current console when echo is set.
void WriteOutputLine(TextWriter& file, bool echo, std::string_view text);

}  // namespace vermatik
