#include "text/take_number.h"

#include <cstddef>

#include "text/number_conversion.h"

namespace vermatik {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsStart(char c) { return IsDigit(c) || c == '-' || c == '.' || c == ','; }

bool IsExponentLetter(char c) { return c == 'E' || c == 'e'; }

bool IsExponentStart(char c) { return IsDigit(c) || c == '+' || c == '-'; }

}  // namespace

double TakeNumber(std::string& text) {
  // Skipped characters are counted in `start` and erased once at the end, so junk of any
  // length costs one pass; each skip advances `start`, which bounds the loop.
  std::size_t start = 0;
  const std::size_t n = text.size();
  if (n == 0) return 0.0;
  while (!IsStart(text[start])) {
    ++start;
    if (start == n) {
      text.clear();
      return 0.0;
    }
    const char c = text[start];
    if (c == '.' || c == ',') {
      if (start + 1 < n && IsDigit(text[start + 1])) {
        text[--start] = '0';  // ".5" after junk reads as "0.5"
      } else {
        text[start] = ' ';  // a separator not opening a fraction is junk too
      }
    }
  }

  const std::string_view rest = std::string_view(text).substr(start);
  NumberConversion conversion = ConvertNumber(rest);
  std::size_t pos = static_cast<std::size_t>(conversion.errorPos);
  double value = conversion.value;
  if (pos > 0) {
    if (pos <= rest.size() && rest[pos - 1] == ',') {
      text[start + pos - 1] = '.';  // the one decimal comma of this number
      conversion = ConvertNumber(rest);
      pos = static_cast<std::size_t>(conversion.errorPos);
      value = conversion.value;
    }
    if (pos > 1 && IsExponentLetter(rest[pos - 2]) && rest.size() > pos &&
        !IsExponentStart(rest[pos - 1])) {
      --pos;  // "12E x": the letter does not belong to the number
      value = ConvertNumber(rest.substr(0, pos - 1)).value;
    } else if (conversion.numberBefore) {
      value = conversion.valueBefore;  // the usual case: a blank after the number
    } else if (pos > 0) {
      value = ConvertNumber(rest.substr(0, pos - 1)).value;
    }
  }

  if (pos > 0) {
    text.erase(0, start + pos - 1);
  } else {
    text.clear();
  }
  return value;
}

double TextToNumber(std::string_view text) {
  std::string copy(text);
  return TakeNumber(copy);
}

}  // namespace vermatik
