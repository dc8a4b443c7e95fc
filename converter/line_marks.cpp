/*
 * Judges from a line's raw bytes how its commas are to be read, without converting a number.
 * MarksOf is the cheap scan for commas and letters; the other tests weigh points and commas
 * between digits, over a line split at hard separators or within one field. They keep no state,
 * and empty input gives false throughout.
 */
#include "converter/line_marks.h"

#include <cstdint>
#include <cstring>

#include "converter/line_cursor.h"

namespace vermatik::reading {

LineMarks MarksOf(std::string_view s) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  constexpr unsigned char kFirstLetter = 'A';
  // Below eight bytes the last take, at size - 8, would wrap around. The cast keeps bytes from
  // 0x80 up above 'A' where char is signed.
  if (s.size() < 8) {
    LineMarks marks;
    for (const char c : s) {
      marks.comma = marks.comma || c == ',';
      marks.letters = marks.letters || static_cast<unsigned char>(c) >= kFirstLetter;
    }
    return marks;
  }
  std::uint64_t commas = 0;
  std::uint64_t letters = 0;
  const auto take = [&](std::size_t at) {
    std::uint64_t x = 0;
    std::memcpy(&x, s.data() + at, sizeof x);
    const std::uint64_t c = x ^ (kOnes * ',');
    commas |= (c - kOnes) & ~c & kHighBits;  // a zero byte where a comma stood
    // A byte from 'A' up reaches the high bit by adding 0x80 - 'A'; a carry into the next
    // byte comes only from a byte that has it already.
    letters |= (x | (x + kOnes * (0x80 - kFirstLetter))) & kHighBits;
  };
  for (std::size_t i = 0; i + 8 <= s.size(); i += 8) take(i);
  take(s.size() - 8);  // the last bytes, overlapping what went before
  // A borrow can also flag the byte above a real comma, but never without one, so only the test
  // against zero is exact.
  return {commas != 0, letters != 0};
}

bool DecideDecimalComma(std::string_view s) {
  int fields = 0;
  bool decided = false;
  bool decimal = false;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsHardSeparator(s[i])) ++i;
    if (i == s.size()) break;
    const std::size_t begin = i;
    while (i < s.size() && !IsHardSeparator(s[i])) ++i;
    ++fields;
    if (!decided) {
      int points = 0;
      int commas = 0;
      for (std::size_t k = begin; k < i; ++k) {
        if (s[k] == '.') ++points;
        if (s[k] == ',' && k > begin && k + 1 < i && IsDigit(s[k - 1]) && IsDigit(s[k + 1])) {
          ++commas;
        }
      }
      // In "P1 48,5" the field P1 settles nothing, 48,5 does, and the result is true; "48,5" alone
      // is one field and gives false.
      if (points + commas > 0) {
        decided = true;
        decimal = points == 0 && commas == 1;
      }
    }
    if (decided && fields >= 2) break;
  }
  return decimal && fields >= 2;
}

// Does not ask DecideDecimalComma: "48,5 1,2,3" makes both true, so that decision has to come
// first.
bool AmbiguousCommas(std::string_view s) {
  bool pointInNumber = false;
  bool manyCommas = false;
  int commas = 0;
  for (std::size_t k = 0; k < s.size(); ++k) {
    if (IsHardSeparator(s[k])) {
      commas = 0;
      continue;
    }
    const bool digitBefore = k > 0 && IsDigit(s[k - 1]);
    const bool digitAfter = k + 1 < s.size() && IsDigit(s[k + 1]);
    if (s[k] == '.' && (digitBefore || digitAfter)) pointInNumber = true;
    if (s[k] == ',' && digitBefore && digitAfter && ++commas >= 2) manyCommas = true;
  }
  return manyCommas && !pointInNumber;
}

bool FieldHasDecimalComma(std::string_view s) {
  int commas = 0;
  for (std::size_t k = 0; k < s.size(); ++k) {
    if (s[k] == '.') return false;
    if (s[k] == ',') {
      // A comma at an edge or beside a non-digit rejects the field, where DecideDecimalComma
      // merely leaves it uncounted.
      if (k == 0 || k + 1 == s.size() || !IsDigit(s[k - 1]) || !IsDigit(s[k + 1])) return false;
      ++commas;
    }
  }
  return commas == 1;
}

}  // namespace vermatik::reading
