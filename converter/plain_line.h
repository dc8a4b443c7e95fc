#pragma once

// The one-pass reading of a plain line, ahead of the general readings.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "converter/line_cursor.h"
#include "converter/parsed_line.h"
#include "text/powers_of_ten.h"

namespace vermatik::reading {

// The line most files hold, read in one pass: nothing but numbers (an optional sign, digits,
// at most one point) set apart by blanks, tabs or semicolons, as many as the shape takes, each
// within Clinger's fast path. Any other byte or count leaves the line to the general reading,
// which gives such a line the same values (the same division) and no error.
// Inline in ParseLine, as one function: a call would cost the plain line a few percent.
[[gnu::always_inline]] inline bool ReadPlainLine(std::string_view body, const LineShape& shape,
                                                 ParsedLine& out) {
  const char* p = body.data();
  const char* const end = p + body.size();
  const int total = shape.MostNumbers();
  int n = 0;
  const char* numberEnd = p;  // where the last number ended
  for (;; ++n) {
    const char* const gap = p;
    while (p != end && IsHardSeparator(*p)) ++p;
    // An empty field between semicolons is the general reading's to refuse.
    if ((n == 0 || p - gap > 1) && std::count(gap, p, ';') > (n == 0 ? 0 : 1)) return false;
    if (p == end) {
      // After a semicolon or tab at the end an empty field stands, which is kept.
      if (numberEnd != end &&
          std::find_if(numberEnd, end, [](char c) { return c != ' '; }) != end) {
        return false;
      }
      break;
    }
    if (n == total) return false;
    const bool negative = *p == '-';
    if (negative || *p == '+') ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    TakeDigits(p, end, mantissa, digits);
    int decimals = 0;
    if (p != end && *p == '.') {
      ++p;
      decimals = TakeDigits(p, end, mantissa, digits);
    }
    static_assert(kFastDigits <= kMaxExactPower);  // so the decimals have their exact power
    if (digits == 0 || digits > kFastDigits || mantissa >= (std::uint64_t{1} << 53) ||
        (p != end && !IsHardSeparator(*p))) {
      return false;
    }
    numberEnd = p;
    const double m = static_cast<double>(mantissa) / kExactPowersOfTen[decimals];
    const double v = negative ? -m : m;
    if (shape.angles && n < 2) {
      out.values[((n == 0) != shape.lonlat) ? 0 : 1] = v;
    } else {
      out.values[n] = v;
    }
  }
  if (n < shape.required) return false;
  out.count = n;
  out.kind = ParsedLine::Kind::Values;
  return true;
}

}  // namespace vermatik::reading
