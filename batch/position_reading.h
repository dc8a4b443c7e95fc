#pragma once

// How the batch run reads a line's position: leniently, as stored files rely on (TakeNumber
// twice, latitude then longitude), and for each number where that reading had to guess, so
// that the run can say so. The reading itself, and so the output, stays as it has always been.

#include <cstddef>
#include <string>
#include <string_view>

namespace vermatik {

enum class NumberGuess {
  kNone,
  kMissing,  // no digit: the number reads as 0 ("48.5, 11.25": the comma is the longitude)
  // The number runs into a letter, a degree or a minute sign ("48.5N", "11.25E" read as a
  // bare exponent, "48°30'").
  kCut,
  // The number starts right after a letter ("P1") or right at the end of the one before
  // ("48.5,11.25" gives 0.11 for the longitude).
  kGlued,
};

struct ReadNumber {
  double value = 0.0;
  NumberGuess guess = NumberGuess::kNone;
  char at = '\0';  // kCut: the character run into; kGlued: the one before (1252)
};

struct ReadPosition {
  ReadNumber latitude;
  ReadNumber longitude;
};

// Takes latitude and longitude off line as TakeNumber does (line keeps what follows them);
// copy is work space, so that a loop that keeps both texts does not allocate.
ReadPosition TakePosition(std::string& line, std::string& copy);

// The console's note on a guessed number of input line lineNumber (1252, no line end):
// "Zeile 3: Länge bei "E" abgeschnitten, gilt als 0.0000". Empty for kNone.
std::string GuessNotice(std::size_t lineNumber, bool latitude, const ReadNumber& number);

}  // namespace vermatik
