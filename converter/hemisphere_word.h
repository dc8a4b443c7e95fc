#pragma once

// The words that name a hemisphere where a coordinate's letter may stand: a letter in either
// case (N, S, E, W, and O for Ost), the German and English words and their abbreviations
// (Nord, Süd, Ost, West, north, south, east, west, nördl., südl., östl., westl., nördlich,
// Norden, ...), ü and ö in UTF-8 or code page 1252 or written ue and oe, a closing point
// allowed (N., nördl.).

#include <cstddef>
#include <string_view>

namespace vermatik {

struct HemisphereWord {
  char hemisphere = '\0';  // 'N', 'S', 'E' or 'W'; '\0' where s begins with no such word
  std::size_t length = 0;  // bytes of the word, its point included
};

// The word at the start of s, where the letters that follow it end there: what follows the
// word (a separator, a number) is the caller's to judge. A point is taken only where no digit
// follows it (N.5 is N and .5).
HemisphereWord HemisphereWordAt(std::string_view s);

// The word at the start of s where it stands alone: the end, a blank, tab, semicolon or comma
// after it, or a number (N48, W-5, E.5); none where the word goes on (S-Bahn, Nordturm).
HemisphereWord StandingHemisphereAt(std::string_view s);

}  // namespace vermatik
