#include "converter/word_reading.h"

#include <string>

#include "converter/angle_reading.h"
#include "converter/hemisphere_word.h"
#include "converter/line_marks.h"

namespace vermatik::reading {

namespace {

// A plain number at k that must end at a separator or the end of the line.
bool ReadPlain(const Cursor& c, std::size_t& k, double& value, ParsedLine& out) {
  std::size_t end = 0;
  const Scan scan = c.ScanNumber(k, value, end);
  if (scan == Scan::Number && c.Ends(end)) {
    k = end;
    return true;
  }
  Fail(out, NotANumber(c, k, scan), c.From(k));
  return false;
}

// A UTM zone at k: a whole number, then optionally a letter fixed to it or standing alone
// (34s, 32U, 32 U), which the caller judges.
bool ReadZone(const Cursor& c, std::size_t& k, double& value, char& letter, ParsedLine& out) {
  std::size_t end = 0;
  const Scan scan = c.ScanNumber(k, value, end);
  if (scan == Scan::Number) {
    if (IsLetter(c.At(end)) && c.Ends(end + 1)) {
      letter = c.At(end);
      k = end + 1;
      return true;
    }
    if (c.Ends(end)) {
      k = end;
      const std::size_t at = c.SkipBlanks(end);
      if (IsLetter(c.At(at)) && c.Ends(at + 1)) {
        letter = c.At(at);
        k = at + 1;
      }
      return true;
    }
  }
  Fail(out, NotANumber(c, k, scan), c.From(k));
  return false;
}

// True where the word at k could be taken for a number or a part of an angle, so that it
// cannot pass through as text: it begins with digits, signs and points that hold a digit
// (as the reading of degrees, minutes and seconds takes them), or a comma and a digit.
bool LooksLikeNumber(const Cursor& c, std::size_t k) {
  return c.SkipNumberLike(k) > k || (c.At(k) == ',' && IsDigit(c.At(k + 1)));
}

// Where the separators from `from` to `to`, before number n, leave an empty field (P1;;48.5,
// 48.5;;11.25, ;48.5): at the separator that closes it; npos where there is none. Such a field
// may stand for any of the numbers or for a column of its own, so the line is not read with it
// dropped. Runs of tabs count as one, as blanks do: they align columns.
std::size_t EmptyFieldAt(const Cursor& c, std::size_t from, std::size_t to, int n) {
  int separators = n == 0 ? 0 : 1;  // the one that ends the number before
  for (std::size_t i = from; i < to; ++i) {
    const char s = c.At(i);
    if ((s == ';' || (s == ',' && c.IsSeparator(i))) && separators-- == 0) return i;
  }
  return std::string_view::npos;
}

void FailEmptyField(const Cursor& c, std::size_t at, int n, const LineShape& shape,
                    ParsedLine& out) {
  const std::string where = n > 0      ? "between the numbers"
                            : shape.id ? "between the point number and the numbers"
                                       : "before the numbers";
  Fail(out,
       "an empty field " + where +
           " (name the fields the numbers stand in with --columns; every other field passes)",
       c.From(at));
}

void RefuseCommas(std::string_view body, ParsedLine& out) {
  out.count = 0;
  Fail(out,
       "commas that could be decimal commas or separators: " + QuotedWord(body) +
           " (write a point as the decimal mark, or separate the numbers with blanks or "
           "semicolons)",
       {});
}

// The text after the numbers, which end at k, from the field after them on: one separator
// other than blanks sets it apart, so that an empty field stays (P1;48.5;11.25;).
void TakeRest(const Cursor& c, std::size_t k, ParsedLine& out) {
  const std::string_view line = c.Text();
  std::size_t from = k;
  while (from < line.size() && line[from] == ' ') ++from;
  if (from < line.size() && IsFieldSeparator(line[from]) && c.IsSeparator(from)) {
    out.restField = true;
    ++from;
    while (from < line.size() && line[from] == ' ') ++from;
  }
  out.rest = c.From(from);
  out.restField = out.restField || !out.rest.empty();
}

}  // namespace

bool ReadNumber(const Cursor& c, std::size_t& k, const LineShape& shape, int n, AngleForm forms[2],
                ParsedLine& out) {
  if (shape.angles && n < 2) {
    const bool latitude = (n == 0) != shape.lonlat;
    double v = 0.0;
    if (!ReadAngle(c, k, latitude, n == 1 ? &forms[0] : nullptr, v, forms[n], out)) return false;
    out.values[latitude ? 0 : 1] = v;
    return true;
  }
  if (shape.zoneField && n == 0) return ReadZone(c, k, out.values[0], out.zoneLetter, out);
  return ReadPlain(c, k, out.values[n], out);
}

bool RestStandsApart(const Cursor& c, std::size_t restAt, const LineShape& shape, ParsedLine& out) {
  if (restAt >= c.size()) return true;
  if (const HemisphereWord word = c.HemisphereAt(restAt); word.hemisphere != '\0') {
    Fail(out,
         std::string(word.length == 1 ? "a hemisphere letter" : "a hemisphere") +
             " after the numbers: " + QuotedWord(c.WordAt(restAt)) +
             " (write it fixed to its angle or as part of a word)",
         c.From(restAt));
    return false;
  }
  if (!LooksLikeNumber(c, restAt)) return true;
  const std::string_view line = c.Text();
  std::string reason;
  double v = 0.0;
  std::size_t end = 0;
  if (restAt >= 2 && line[restAt - 1] == ',' && IsDigit(line[restAt - 2]) &&
      IsDigit(line[restAt])) {
    std::size_t from = restAt - 1;
    while (from > 0 && (IsDigit(line[from - 1]) || line[from - 1] == '.')) --from;
    std::size_t to = restAt;
    while (to < line.size() && (IsDigit(line[to]) || line[to] == '.')) ++to;
    reason = "a comma between digits that could be a decimal comma: " +
             QuotedWord(line.substr(from, to - from)) +
             " (write a point as the decimal mark, or set the numbers apart with blanks)";
  } else if (c.ScanNumber(restAt, v, end) == Scan::Number && c.Ends(end)) {
    reason = "too many numbers: " + QuotedWord(c.WordAt(restAt)) + " after the " +
             std::to_string(shape.MostNumbers()) + " a line holds";
    if (shape.angles) {
      reason +=
          " (latitude, longitude, height); degrees, minutes and seconds need their "
          "marks (48°30'15.2\") or hemisphere letters (48 30 15.2 N)";
    }
  } else {
    reason = NotANumber(c, restAt, Scan::NoNumber);
    if (reason.starts_with("not a number")) {
      reason = "text after the numbers that begins like a number: " + QuotedWord(c.WordAt(restAt)) +
               " (begin it with a word)";
    }
  }
  Fail(out, reason, c.From(restAt));
  return false;
}

void ParseWords(std::string_view line, std::size_t k, const LineShape& shape, ParsedLine& out) {
  const std::string_view body = line.substr(k);
  const LineMarks marks = MarksOf(body);
  const bool decimalComma = marks.comma && DecideDecimalComma(body);
  // Commas that could be either count only where they stand among the numbers: in the text
  // after them (Turm 1,2,3) they change no number. Such a line is read first; the message
  // stays the one about the commas wherever the reading ends before that text.
  const bool ambiguous = marks.comma && !decimalComma && AmbiguousCommas(body);
  const auto refuseCommas = [&] { RefuseCommas(body, out); };
  const Cursor c(line, decimalComma, marks.letters);
  const int total = shape.MostNumbers();
  AngleForm forms[2];
  for (int n = 0; n < total; ++n) {
    const std::size_t at = c.SkipSeparators(k);
    const std::size_t empty = EmptyFieldAt(c, k, at, n);
    if (n >= shape.required) {
      // The height is taken only where a whole number stands; anything else is text.
      double v = 0.0;
      std::size_t end = 0;
      if (c.ScanNumber(at, v, end) == Scan::Number && c.Ends(end)) {
        if (empty != std::string_view::npos) return FailEmptyField(c, empty, n, shape, out);
        out.values[n] = v;
        out.count = n + 1;
        k = end;
      }
      break;
    }
    if (at >= c.size() && ambiguous) return refuseCommas();
    if (at >= c.size()) {
      Fail(out,
           "not enough numbers: " + std::to_string(shape.required) + " needed, " +
               std::to_string(n) + " found",
           {});
      return;
    }
    if (empty != std::string_view::npos) return FailEmptyField(c, empty, n, shape, out);
    k = at;
    if (!ReadNumber(c, k, shape, n, forms, out)) {
      if (ambiguous) refuseCommas();
      return;
    }
    out.count = n + 1;
  }
  const std::size_t restAt = c.SkipSeparators(k);
  if (ambiguous && AmbiguousCommas(body.substr(0, restAt - (line.size() - body.size())))) {
    return refuseCommas();
  }
  if (shape.angles && !FormsAgree(forms, out)) return;
  if (!RestStandsApart(c, restAt, shape, out)) return;
  TakeRest(c, k, out);
  out.kind = ParsedLine::Kind::Values;
}

}  // namespace vermatik::reading
