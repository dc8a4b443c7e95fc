#pragma once

// Texts inside the program are byte strings in code page 1252 of at most 255 bytes, as the
// program has always counted characters. Conversion to Unicode happens only at the edges.

#include <cstddef>
#include <string>
#include <string_view>

namespace vermatik {

inline constexpr std::size_t kMaxText = 255;

// The first `limit` bytes of s (all of s when it is shorter).
std::string CutText(std::string_view s, std::size_t limit = kMaxText);

// The results below are texts: a longer s is cut at kMaxText first.

// s followed by blanks up to width bytes (taken at most 255); s unchanged when already as
// long or when width is negative.
std::string PadRight(std::string_view s, int width);

// s without leading and trailing spaces; tabs stay.
std::string TrimBlanks(std::string_view s);

// Lowers codes 97..122 and 224..254 by 32 (a..z, a-grave..thorn); all others stay, so
// sharp s (223) and y-diaeresis (255) are unchanged and division sign 247 becomes 215. The
// rule of the Windows ANSI upper-casing, which the profile service compares names by too.
std::string UpperCaseAnsi(std::string_view s);
unsigned char UpperCaseAnsi(unsigned char c);

// Every sharp s (223) becomes "ss", in place; the text is cut at 255 bytes.
void ReplaceSharpS(std::string& s);

}  // namespace vermatik
