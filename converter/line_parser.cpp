#include "converter/line_parser.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "textio/powers_of_ten.h"

namespace vermatik {
namespace {

// Longer number texts than this are not numbers anyone writes.
constexpr std::size_t kMaxNumberText = 400;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsHardSeparator(char c) { return c == ' ' || c == '\t' || c == ';'; }

// What a line holds that the slower readings need: most lines have neither, and one pass
// over them, eight bytes at a time, is cheaper than the lookahead these spare.
struct LineMarks {
  bool comma = false;    // without one no comma can be decimal
  bool letters = false;  // a byte from 'A' up: without one no angle has marks or a letter
};

LineMarks MarksOf(std::string_view s) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  constexpr unsigned char kFirstLetter = 'A';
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
      if (points + commas > 0) {
        decided = true;
        decimal = points == 0 && commas == 1;
      }
    }
    if (decided && fields >= 2) break;
  }
  return decimal && fields >= 2;
}

enum class Scan { Number, NoNumber, NotFinite };

// Up to this many digits a mantissa fits its integer and the fast path may hold.
constexpr int kFastDigits = 19;

// Eight digits of text, first in the lowest byte, as their number (all must be digits).
std::uint32_t EightDigits(std::uint64_t chunk) {
  chunk -= 0x3030303030303030;
  chunk = chunk * 10 + (chunk >> 8);  // pairs of digits
  chunk = (((chunk & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
           (((chunk >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
          32;
  return static_cast<std::uint32_t>(chunk);
}

// Every byte of the chunk is '0'..'9': its high half 3, and still 3 after adding 6.
bool AllDigits(std::uint64_t chunk) {
  return ((chunk & 0xF0F0F0F0F0F0F0F0) | (((chunk + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) ==
         0x3333333333333333;
}

class Cursor {
 public:
  Cursor(std::string_view s, bool decimalComma, bool letters)
      : s_(s), decimalComma_(decimalComma), letters_(letters) {}

  bool HasLetters() const { return letters_; }

  std::size_t size() const { return s_.size(); }
  char At(std::size_t k) const { return k < s_.size() ? s_[k] : '\0'; }

  bool IsDecimalComma(std::size_t k) const {
    return decimalComma_ && s_[k] == ',' && k > 0 && IsDigit(s_[k - 1]) && IsDigit(At(k + 1));
  }
  bool IsSeparator(std::size_t k) const {
    const char c = s_[k];
    return IsHardSeparator(c) || (c == ',' && !IsDecimalComma(k));
  }
  // End of the line or a separator: where a number must stop.
  bool Ends(std::size_t k) const { return k >= s_.size() || IsSeparator(k); }
  std::size_t SkipSeparators(std::size_t k) const {
    while (k < s_.size() && IsSeparator(k)) ++k;
    return k;
  }
  std::size_t SkipBlanks(std::size_t k) const {
    while (k < s_.size() && IsBlank(s_[k])) ++k;
    return k;
  }
  std::string_view WordAt(std::size_t k) const {
    std::size_t e = k;
    while (e < s_.size() && !IsHardSeparator(s_[e])) ++e;
    return s_.substr(k, e - k);
  }
  std::string_view From(std::size_t k) const { return k < s_.size() ? s_.substr(k) : std::string_view(); }

  // A number at k: sign, digits with an optional decimal point (or decimal comma), an
  // exponent only where digits follow its letter (so 11.5E is 11.5 and the letter E).
  Scan ScanNumber(std::size_t k, double& value, std::size_t& end) const {
    const std::size_t start = k;
    bool negative = false;
    if (At(k) == '+') {
      ++k;
    } else if (At(k) == '-') {
      negative = true;
      ++k;
    }
    std::uint64_t mantissa = 0;
    int digits = 0;  // significant or not
    int decimals = 0;
    const auto digitRun = [&](bool fraction) {
      // Eight digits at a time while they fit the fast path's count (the same mantissa).
      if constexpr (std::endian::native == std::endian::little) {
        while (k + 8 <= s_.size() && digits + 8 <= kFastDigits) {
          std::uint64_t chunk = 0;
          std::memcpy(&chunk, s_.data() + k, sizeof chunk);
          if (!AllDigits(chunk)) break;
          mantissa = mantissa * 100000000 + EightDigits(chunk);
          digits += 8;
          if (fraction) decimals += 8;
          k += 8;
        }
      }
      while (IsDigit(At(k))) {
        if (++digits <= kFastDigits) mantissa = mantissa * 10 + static_cast<std::uint64_t>(s_[k] - '0');
        if (fraction) ++decimals;
        ++k;
      }
    };
    digitRun(false);
    if (At(k) == '.' || (At(k) == ',' && IsDecimalComma(k))) {
      ++k;
      digitRun(true);
    }
    if (digits == 0) return Scan::NoNumber;
    bool exponent = false;
    if ((At(k) == 'e' || At(k) == 'E') &&
        (IsDigit(At(k + 1)) || ((At(k + 1) == '+' || At(k + 1) == '-') && IsDigit(At(k + 2))))) {
      exponent = true;
      k += 2;
      while (IsDigit(At(k))) ++k;
    }
    end = k;
    // Clinger's fast path: an integer below 2^53 divided by an exact power of ten is one
    // correctly rounded operation, the same double from_chars gives.
    if (!exponent && digits <= kFastDigits && mantissa < (std::uint64_t{1} << 53) &&
        decimals <= kMaxExactPower) {
      const double m = static_cast<double>(mantissa) / kExactPowersOfTen[decimals];
      value = negative ? -m : m;
      return Scan::Number;
    }
    if (end - start > kMaxNumberText) return Scan::NoNumber;
    char text[kMaxNumberText + 1];
    std::size_t len = 0;
    for (std::size_t i = start; i < end; ++i) {
      if (s_[i] == '+' && i == start) continue;
      text[len++] = s_[i] == ',' ? '.' : s_[i];
    }
    const auto result = std::from_chars(text, text + len, value);
    if (result.ec == std::errc::result_out_of_range) {
      text[len] = '\0';
      value = std::strtod(text, nullptr);  // an underflow is a fine zero; an overflow is not
    } else if (result.ec != std::errc() || result.ptr != text + len) {
      return Scan::NoNumber;
    }
    return std::isfinite(value) ? Scan::Number : Scan::NotFinite;
  }

  // Past a word that looks like a number (digits, signs, points, decimal commas), cheaply.
  std::size_t SkipNumberLike(std::size_t k) const {
    while (k < s_.size() && (IsDigit(s_[k]) || s_[k] == '.' || s_[k] == '-' || s_[k] == '+' ||
                             (s_[k] == ',' && IsDecimalComma(k)))) {
      ++k;
    }
    return k;
  }

  // The length of the mark at k, 0 when there is none.
  std::size_t DegreeMark(std::size_t k) const {
    if (s_.substr(k, 2) == "\xC2\xB0") return 2;  // UTF-8 degree sign
    if (At(k) == '\xB0' || At(k) == 'd') return 1;  // Latin-1 degree sign; cs2cs's "d"
    return 0;
  }
  std::size_t MinuteMark(std::size_t k) const {
    if (s_.substr(k, 3) == "\xE2\x80\xB2") return 3;  // prime
    return At(k) == '\'' && At(k + 1) != '\'' ? 1 : 0;
  }
  std::size_t SecondMark(std::size_t k) const {
    if (s_.substr(k, 3) == "\xE2\x80\xB3") return 3;  // double prime
    if (s_.substr(k, 2) == "''") return 2;
    return At(k) == '"' ? 1 : 0;
  }
  // A hemisphere letter standing alone (what follows is a separator, the end, or the next
  // number).
  bool HemisphereAt(std::size_t k) const {
    if (!letters_) return false;
    const char c = At(k);
    if (c != 'N' && c != 'S' && c != 'E' && c != 'O' && c != 'W') return false;
    const char next = At(k + 1);
    return Ends(k + 1) || IsDigit(next) || next == '-' || next == '+' || next == '.';
  }

 private:
  std::string_view s_;
  bool decimalComma_;
  bool letters_;  // the line past its point number has a byte from 'A' up
};

void Fail(ParsedLine& out, std::string error, std::string_view rest) {
  out.kind = ParsedLine::Kind::Error;
  out.error = std::move(error);
  out.rest = rest;
}

std::string Quoted(std::string_view word) {
  std::string q = "\"";
  q.append(word.substr(0, 40));
  if (word.size() > 40) q += "...";
  return q + "\"";
}

// A plain number at k that must end at a separator or the end of the line.
bool ReadPlain(const Cursor& c, std::size_t& k, double& value, ParsedLine& out) {
  std::size_t end = 0;
  const Scan scan = c.ScanNumber(k, value, end);
  if (scan == Scan::Number && c.Ends(end)) {
    k = end;
    return true;
  }
  const std::string_view word = c.WordAt(k);
  Fail(out, (scan == Scan::NotFinite ? "not a finite number: " : "not a number: ") + Quoted(word),
       c.From(k));
  return false;
}

// An angle at k in decimal degrees or degrees, minutes and seconds, with an optional
// hemisphere letter; `latitude` tells which letters fit.
bool ReadAngle(const Cursor& c, std::size_t& k, bool latitude, double& value, ParsedLine& out) {
  const std::size_t start = k;
  const bool signWritten = c.At(k) == '-' || c.At(k) == '+';
  double parts[3] = {0, 0, 0};
  std::size_t end = 0;
  const Scan first = c.ScanNumber(k, parts[0], end);
  const auto notNumber = [&](Scan scan) {
    Fail(out,
         (scan == Scan::NotFinite ? "not a finite number: " : "not a number: ") +
             Quoted(c.WordAt(start)),
         c.From(start));
    return false;
  };
  if (first != Scan::Number) return notNumber(first);
  if (!c.HasLetters()) {
    // No degree mark and no hemisphere letter can stand (each has a byte from 'A' up):
    // decimal degrees, which must end here.
    if (!c.Ends(end)) return notNumber(Scan::NoNumber);
    value = parts[0];
    k = end;
    return true;
  }

  char hemisphere = '\0';
  std::size_t next = end;
  if (const std::size_t mark = c.DegreeMark(end); mark > 0) {
    next = end + mark;
    // Minutes and seconds follow with their marks, blanks allowed between the parts.
    std::size_t at = c.SkipBlanks(next);
    double v = 0.0;
    std::size_t e = 0;
    if (c.ScanNumber(at, v, e) == Scan::Number && c.MinuteMark(e) > 0) {
      parts[1] = v;
      next = e + c.MinuteMark(e);
      at = c.SkipBlanks(next);
      if (c.ScanNumber(at, v, e) == Scan::Number && c.SecondMark(e) > 0) {
        parts[2] = v;
        next = e + c.SecondMark(e);
      }
    }
    at = c.SkipBlanks(next);
    if (c.HemisphereAt(at)) {
      hemisphere = c.At(at);
      next = at + 1;
    }
  } else if (c.HemisphereAt(end)) {
    hemisphere = c.At(end);
    next = end + 1;
  } else if (c.Ends(end)) {
    // Without marks, parts separated by blanks count as minutes and seconds only when a
    // hemisphere letter closes them: 48 30 15.2 N.
    std::size_t wordStart[2] = {0, 0};
    std::size_t at = c.SkipSeparators(end);
    for (int n = 0; n <= 2; ++n) {
      if (c.HemisphereAt(at)) {
        for (int m = 0; m < n; ++m) {
          std::size_t e = 0;
          if (c.ScanNumber(wordStart[m], parts[m + 1], e) != Scan::Number) {
            return notNumber(Scan::NoNumber);
          }
        }
        hemisphere = c.At(at);
        next = at + 1;
        break;
      }
      const std::size_t e = c.SkipNumberLike(at);
      if (n == 2 || e == at || !c.Ends(e)) break;
      wordStart[n] = at;
      at = c.SkipSeparators(e);
    }
  }
  if (hemisphere == '\0' && !c.Ends(next)) {  // a letter checked what follows it
    return notNumber(Scan::NoNumber);
  }

  if (parts[1] < 0.0 || parts[1] >= 60.0 || parts[2] < 0.0 || parts[2] >= 60.0 ||
      std::signbit(parts[1]) || std::signbit(parts[2])) {
    Fail(out, "minutes and seconds must be from 0 to below 60: " + Quoted(c.WordAt(start)),
         c.From(start));
    return false;
  }
  // Zero minutes and seconds add nothing (they carry no sign): the divisions are skipped.
  double v = std::fabs(parts[0]);
  if (parts[1] != 0.0 || parts[2] != 0.0) v = v + parts[1] / 60.0 + parts[2] / 3600.0;
  if (std::signbit(parts[0])) v = -v;
  if (hemisphere != '\0') {
    const bool fits = latitude ? (hemisphere == 'N' || hemisphere == 'S')
                               : (hemisphere == 'E' || hemisphere == 'O' || hemisphere == 'W');
    if (!fits) {
      Fail(out,
           std::string("hemisphere letter ") + hemisphere + " does not belong to a " +
               (latitude ? "latitude (N or S)" : "longitude (E, O or W)"),
           c.From(start));
      return false;
    }
    if (signWritten) {
      Fail(out, "a sign and a hemisphere letter together: " + Quoted(c.WordAt(start)),
           c.From(start));
      return false;
    }
    if (hemisphere == 'S' || hemisphere == 'W') v = -v;
  }
  value = v;
  k = next;
  return true;
}

}  // namespace

void ParseLine(std::string_view line, const LineShape& shape, ParsedLine& out) {
  out.kind = ParsedLine::Kind::PassThrough;
  out.id = {};
  out.rest = {};
  out.count = 0;
  std::size_t k = 0;
  while (k < line.size() && IsBlank(line[k])) ++k;
  if (k == line.size() || line[k] == '#') return;

  if (shape.id) {
    const std::size_t begin = k;
    while (k < line.size() && !IsHardSeparator(line[k]) && line[k] != ',') ++k;
    out.id = line.substr(begin, k - begin);
  }
  const LineMarks marks = MarksOf(line.substr(k));
  const Cursor c(line, marks.comma && DecideDecimalComma(line.substr(k)), marks.letters);
  const int total = shape.required + (shape.optionalHeight ? 1 : 0);
  for (int n = 0; n < total; ++n) {
    const std::size_t at = c.SkipSeparators(k);
    if (n >= shape.required) {
      // The height is taken only where a whole number stands; anything else is text.
      double v = 0.0;
      std::size_t end = 0;
      if (c.ScanNumber(at, v, end) == Scan::Number && c.Ends(end)) {
        out.values[n] = v;
        out.count = n + 1;
        k = end;
      }
      break;
    }
    if (at >= c.size()) {
      Fail(out,
           "not enough numbers: " + std::to_string(shape.required) + " needed, " +
               std::to_string(n) + " found",
           {});
      return;
    }
    k = at;
    if (shape.angles && n < 2) {
      const bool latitude = (n == 0) != shape.lonlat;
      double v = 0.0;
      if (!ReadAngle(c, k, latitude, v, out)) return;
      out.values[latitude ? 0 : 1] = v;
    } else if (!ReadPlain(c, k, out.values[n], out)) {
      return;
    }
    out.count = n + 1;
  }
  out.kind = ParsedLine::Kind::Values;
  out.rest = c.From(c.SkipSeparators(k));
}

}  // namespace vermatik
