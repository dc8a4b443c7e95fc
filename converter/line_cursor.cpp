/*
 * Words the errors of a failed line; Fail leaves the ParsedLine's other members as the reading had
 * them.
 */
#include "converter/line_cursor.h"

namespace vermatik::reading {

void Fail(ParsedLine& out, std::string error, std::string_view rest) {
  out.kind = ParsedLine::Kind::Error;
  out.error = std::move(error);
  out.rest = rest;
}

std::string NotANumber(const Cursor& c, std::size_t k, Scan scan) {
  const std::string_view word = c.WordAt(k);
  if (scan == Scan::NotFinite) return "not a finite number: " + QuotedWord(word);
  double v = 0.0;
  std::size_t end = 0;
  // Scans again for where the digits end: 48.5m stops at m, a letter, while 48.5.2 stops at a
  // point and gets the general message.
  if (c.ScanNumber(k, v, end) == Scan::Number && IsLetter(c.At(end))) {
    return "a unit or letters fixed to a number: " + QuotedWord(word) +
           " (write numbers alone; text after them, set apart, passes through)";
  }
  return "not a number: " + QuotedWord(word);
}

}  // namespace vermatik::reading
