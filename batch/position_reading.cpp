#include "batch/position_reading.h"

#include "batch/output_line.h"
#include "text/real_to_text.h"
#include "text/take_number.h"

namespace vermatik {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Letters of code page 1252: ASCII, and from 0xC0 on but the signs × and ÷.
bool IsLetter(char c) {
  const auto code = static_cast<unsigned char>(c);
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
         (code >= 0xC0 && code != 0xD7 && code != 0xF7);
}

// What a number must not run into: a letter (a hemisphere, a unit, an exponent without digits)
// or the sign of degrees (also written as the ordinal º) or minutes.
bool EndsNumberBadly(char c) { return IsLetter(c) || c == '\xB0' || c == '\xBA' || c == '\''; }

// The guess behind the number that TakeNumber took from text[from, to), text being the line
// as it was before, into number (set in place: a copy of the small struct costs more than the
// judging). One pass up to the number's first digit: nearly always a step or two.
void Judge(std::string_view text, std::size_t from, std::size_t to, ReadNumber& number) {
  // Where the number starts: its sign, its first digit, or a point or comma opening a fraction.
  std::size_t start = std::string_view::npos;
  bool digit = false;
  for (std::size_t k = from; k < to && !digit; ++k) {
    const char c = text[k];
    digit = IsDigit(c);
    if (start == std::string_view::npos &&
        (digit || c == '-' || ((c == '.' || c == ',') && k + 1 < to && IsDigit(text[k + 1])))) {
      start = k;
    }
  }
  if (!digit) {
    number.guess = NumberGuess::kMissing;
  } else if (IsLetter(text[to - 1])) {
    number.guess = NumberGuess::kCut;  // the letter was taken as an exponent
    number.at = text[to - 1];
  } else if (to < text.size() && EndsNumberBadly(text[to])) {
    number.guess = NumberGuess::kCut;
    number.at = text[to];
  } else if (start > 0) {
    const char before = text[start - 1];
    if (IsLetter(before) ||
        (start == from && (IsDigit(before) || before == '.' || before == ','))) {
      number.guess = NumberGuess::kGlued;
      number.at = before;
    }
  }
}

}  // namespace

ReadPosition TakePosition(std::string& line, std::string& copy) {
  copy = line;
  ReadPosition position;
  // TakeNumber erases what it took from the front: the lengths tell where each number ended.
  position.latitude.value = TakeNumber(line);
  const std::size_t latitudeEnd = copy.size() - line.size();
  position.longitude.value = TakeNumber(line);
  const std::size_t longitudeEnd = copy.size() - line.size();
  Judge(copy, 0, latitudeEnd, position.latitude);
  Judge(copy, latitudeEnd, longitudeEnd, position.longitude);
  return position;
}

std::string GuessNotice(std::size_t lineNumber, bool latitude, const ReadNumber& number) {
  std::string how;
  switch (number.guess) {
    case NumberGuess::kNone:
      return "";
    case NumberGuess::kMissing:
      how = "fehlt";
      break;
    case NumberGuess::kCut:
      how = std::string("bei \"") + number.at + "\" abgeschnitten";
      break;
    case NumberGuess::kGlued:
      how = IsLetter(number.at) ? std::string("direkt hinter \"") + number.at + "\""
                                : std::string("direkt hinter der Breite");
      break;
  }
  return "Zeile " + std::to_string(lineNumber) + ": " + (latitude ? "Breite " : "L\xE4nge ") + how +
         ", gilt als " + RealToText(number.value, 0, kFieldDecimals);
}

}  // namespace vermatik
