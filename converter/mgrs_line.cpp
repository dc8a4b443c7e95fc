#include "converter/mgrs_line.h"

#include <charconv>
#include <cmath>

#include "converter/hemisphere_word.h"
#include "converter/line_fields.h"

namespace vermatik {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

class Fields {
 public:
  explicit Fields(std::string_view s) : s_(s) {}
  // Past the end this gives '\0', neither digit, letter nor separator, so callers may look ahead
  // without checking the length.
  char At(std::size_t k) const { return k < s_.size() ? s_[k] : '\0'; }
  bool IsSeparator(std::size_t k) const {
    const char c = At(k);
    // A comma between two digits belongs to the number: "48,5" is one field, while "48, 5" is two.
    return c == ' ' || c == '\t' || c == ';' ||
           (c == ',' && !(k > 0 && IsDigit(s_[k - 1]) && IsDigit(At(k + 1))));
  }
  bool Ends(std::size_t k) const { return k >= s_.size() || IsSeparator(k); }
  std::size_t Skip(std::size_t k) const {
    while (k < s_.size() && IsSeparator(k)) ++k;
    return k;
  }
  std::size_t Digits(std::size_t k) const {
    while (IsDigit(At(k))) ++k;
    return k;
  }
  std::size_t FieldEnd(std::size_t k) const {
    while (!Ends(k)) ++k;
    return k;
  }
  std::string_view Sub(std::size_t from, std::size_t to) const {
    return s_.substr(from, to - from);
  }
  std::string_view From(std::size_t k) const {
    return k < s_.size() ? s_.substr(k) : std::string_view();
  }

 private:
  std::string_view s_;
};

// A field that starts as numbers do, as the other lines see it (their output, with this text
// after the numbers, must read again): signs, points and digits that hold a digit (5, -.5,
// +-1, ..5), or a comma before a digit.
bool LooksNumeric(const Fields& f, std::size_t k) {
  if (f.At(k) == ',') return IsDigit(f.At(k + 1));
  for (std::size_t i = k;; ++i) {
    const char c = f.At(i);
    if (IsDigit(c)) return true;
    if (c != '+' && c != '-' && c != '.') return false;
  }
}

// The whole field as a number (its comma a decimal comma).
bool FieldNumber(std::string_view field, double& value) {
  // Longer fields would not fit into text.
  if (field.size() > 64) return false;
  char text[64];
  std::size_t n = 0;
  std::size_t start = 0;
  // from_chars takes a leading minus but no plus.
  if (!field.empty() && field[0] == '+') start = 1;
  for (std::size_t i = start; i < field.size(); ++i) text[n++] = field[i] == ',' ? '.' : field[i];
  const auto result = std::from_chars(text, text + n, value);
  // The number must use up the field: "1,234.5" becomes "1.234.5", stops at the second point and
  // is refused.
  return result.ec == std::errc() && result.ptr == text + n && std::isfinite(value);
}

void Fail(MgrsLine& out, std::string error, std::string_view rest) {
  out.kind = ParsedLine::Kind::Error;
  out.error = std::move(error);
  out.rest = rest;
}

}  // namespace

namespace {

// The reference, height and text from k on.
void ParseAfterId(std::string_view line, const Fields& f, std::size_t k, MgrsLine& out);

// Where a point name starting at k may end, in the order tried: the first word (ended by a
// blank, semicolon or comma), the whole field before a semicolon or tab (blanks and all, as
// the converter's other lines take it: Kirche 3;32UMA7728251048), the first word up to a
// blank only (a comma inside), the whole field before a comma (P 1,32UMA7728251048). A
// quoted name ends at its closing quote, doubled quotes inside. Nothing (npos) where a way
// does not apply.
std::size_t IdEnd(std::string_view line, std::size_t k, int way) {
  if (line[k] == '"') {
    if (way > 0) return std::string_view::npos;
    const std::size_t close = ClosingQuote(line, k);
    return close != std::string_view::npos ? close + 1 : line.size();
  }
  const std::size_t begin = k;
  if (way == 1 || way == 3) {
    std::size_t at = line.find_first_of(way == 1 ? ";\t" : ",", k);
    if (at == std::string_view::npos) return at;
    while (at > begin && IsBlank(line[at - 1]) && line[at - 1] != '\t') --at;
    return at;
  }
  while (k < line.size() && !IsBlank(line[k]) && (way == 2 || (line[k] != ';' && line[k] != ',')))
    ++k;
  return k;
}

}  // namespace

void ParseMgrsLine(std::string_view line, bool id, MgrsLine& out) {
  out.kind = ParsedLine::Kind::PassThrough;
  out.id = {};
  out.reference.clear();
  out.hasHeight = false;
  out.rest = {};
  std::size_t k = 0;
  while (k < line.size() && IsBlank(line[k])) ++k;
  if (k == line.size() || line[k] == '#') return;
  const Fields f(line);
  if (!id) {
    ParseAfterId(line, f, k, out);
    return;
  }
  // The first way that gives a reference; else the first way's reason.
  MgrsLine first;
  constexpr int kWays = 4;
  for (int way = 0; way < kWays; ++way) {
    const std::size_t end = IdEnd(line, k, way);
    if (end == std::string_view::npos || (way > 0 && end == IdEnd(line, k, 0))) continue;
    out.reference.clear();
    out.hasHeight = false;
    out.id = line.substr(k, end - k);
    ParseAfterId(line, f, end, out);
    if (out.kind != ParsedLine::Kind::Error) return;
    if (way == 0) first = out;
  }
  out = first;
}

namespace {

void ParseAfterId(std::string_view line, const Fields& f, std::size_t k, MgrsLine& out) {
  // A reference's digits hold no decimal comma: a comma after them, or after the name before
  // them, sets the fields apart (P1,32UMA7728251048,100 as --sep , writes it).
  const auto endsDigits = [&](std::size_t e) { return f.Ends(e) || f.At(e) == ','; };
  const auto past = [&](std::size_t e) { return f.Skip(f.At(e) == ',' ? e + 1 : e); };
  k = past(k);
  const std::size_t start = k;
  if (k >= line.size()) {
    Fail(out, "no MGRS reference", {});
    return;
  }
  const auto refuse = [&](std::string why) { Fail(out, std::move(why), f.From(start)); };
  const std::string_view written = f.Sub(start, f.FieldEnd(start));

  // Zone, then its band letter, fixed to it or a field of its own; a polar reference has
  // its band letter alone (ZAH, Z AH).
  const std::size_t zoneEnd = f.Digits(k);
  const char first = f.At(k);
  const bool polar = zoneEnd == k &&
                     (first == 'A' || first == 'B' || first == 'Y' || first == 'Z' ||
                      first == 'a' || first == 'b' || first == 'y' || first == 'z');
  if (polar) {
    out.reference.push_back(f.At(k++));
  } else {
    if (zoneEnd == k || zoneEnd - k > 2) {
      refuse("not an MGRS reference (zone, band, square, digits: 32U MA 77282 51048): " +
             QuotedWord(written));
      return;
    }
    out.reference.append(f.Sub(k, zoneEnd));
    k = f.Ends(zoneEnd) ? f.Skip(zoneEnd) : zoneEnd;
    if (!IsLetter(f.At(k))) {
      refuse("MGRS reference " + QuotedWord(written) +
             " has no latitude band letter after its zone");
      return;
    }
    out.reference.push_back(f.At(k++));
  }
  // The two letters of the 100 km square, together.
  k = f.Ends(k) ? f.Skip(k) : k;
  if (!IsLetter(f.At(k)) || !IsLetter(f.At(k + 1)) || IsLetter(f.At(k + 2))) {
    refuse("MGRS reference " + QuotedWord(written) + " needs the two letters of its 100 km square");
    return;
  }
  out.reference.append(f.Sub(k, k + 2));
  k += 2;
  // The digits: one even group, fixed to the letters or not, or two of equal length.
  const std::size_t letters = out.reference.size();
  std::size_t next = k;
  const std::size_t at = f.Ends(k) ? f.Skip(k) : k;
  // A comma ends the digits only where they are fixed to the letters: in a field of their own
  // they may be a height with a decimal comma (AUS 5,250).
  if (const std::size_t end = f.Digits(at); end > at && (at == k ? endsDigits(end) : f.Ends(end))) {
    out.reference.append(f.Sub(at, end));
    next = end;
  } else if (!f.Ends(k)) {
    refuse("MGRS reference " + QuotedWord(written) + " has more than digits after its square");
    return;
  }
  if (const std::size_t group = out.reference.size() - letters; group > 0) {
    const std::size_t second = past(next);
    const std::size_t end = f.Digits(second);
    // Ended as a field is: 78 11,200 is the square's digits and a height.
    if (end - second == group && f.Ends(end)) {
      out.reference.append(f.Sub(second, end));
      next = end;
    } else if (group % 2 != 0) {
      refuse("MGRS reference " + QuotedWord(written) +
             " needs as many digits of easting as of northing");
      return;
    }
  }
  // The height, then text.
  k = past(next);
  if (k < line.size() && LooksNumeric(f, k)) {
    const std::size_t end = f.FieldEnd(k);
    if (!FieldNumber(f.Sub(k, end), out.height)) {
      refuse("not a height: " + QuotedWord(f.Sub(k, end)) +
             " (a number, or text that starts with no digit)");
      return;
    }
    out.hasHeight = true;
    k = f.Skip(end);
    if (k < line.size() && LooksNumeric(f, k)) {
      refuse("more numbers than an MGRS line takes (reference and height): " +
             QuotedWord(f.Sub(k, f.FieldEnd(k))));
      return;
    }
  }
  // A hemisphere here would be read as a coordinate's where the output is read as numbers.
  if (k < line.size() && StandingHemisphereAt(line.substr(k)).hemisphere != '\0') {
    refuse("a hemisphere after the reference: " + QuotedWord(f.Sub(k, f.FieldEnd(k))) +
           " (write it as part of a word)");
    return;
  }
  out.kind = ParsedLine::Kind::Values;
  out.rest = f.From(k);
}

}  // namespace

}  // namespace vermatik
