#include "converter/line_parser.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "converter/hemisphere_word.h"
#include "converter/line_fields.h"
#include "text/powers_of_ten.h"

namespace vermatik {

// The line read word by word from k on, past its point number.
static void ParseWords(std::string_view line, std::size_t k, const LineShape& shape,
                       ParsedLine& out);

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

// Commas separate here (no field decides for decimal commas), yet a field holds more than
// one comma between digits and no number has a point: 48,5,11,25 may be two numbers or four.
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
  return ((chunk & 0xF0F0F0F0F0F0F0F0) |
          (((chunk + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) == 0x3333333333333333;
}

// The digits from p on, onto the mantissa while the fast path's count allows (eight at a time
// where they fit), the rest only counted; `digits` counts every digit so far. Returns the
// number of digits taken. Inlined into each reader, so that p, the mantissa and the count stay
// in registers: it runs for every number of every line.
[[gnu::always_inline]] inline int TakeDigits(const char*& p, const char* end,
                                             std::uint64_t& mantissa, int& digits) {
  const char* const first = p;
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8 && digits + 8 <= kFastDigits) {
      std::uint64_t chunk = 0;
      std::memcpy(&chunk, p, sizeof chunk);
      if (!AllDigits(chunk)) break;
      mantissa = mantissa * 100000000 + EightDigits(chunk);
      digits += 8;
      p += 8;
    }
  }
  for (; p != end && IsDigit(*p); ++p) {
    if (++digits <= kFastDigits) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  }
  return static_cast<int>(p - first);
}

// The line most files hold, read in one pass: nothing but numbers (an optional sign, digits,
// at most one point) set apart by blanks, tabs or semicolons, as many as the shape takes, each
// within Clinger's fast path. Any other byte or count leaves the line to the general reading
// below, which gives such a line the same values (the same division) and no error.
bool ReadPlainLine(std::string_view body, const LineShape& shape, ParsedLine& out) {
  const char* p = body.data();
  const char* const end = p + body.size();
  const int total = shape.required + (shape.optionalHeight ? 1 : 0);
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

class Cursor {
 public:
  Cursor(std::string_view s, bool decimalComma, bool letters)
      : s_(s), decimalComma_(decimalComma), letters_(letters) {}

  bool HasLetters() const { return letters_; }
  std::string_view Text() const { return s_; }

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
  std::string_view From(std::size_t k) const {
    return k < s_.size() ? s_.substr(k) : std::string_view();
  }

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
    const auto digitRun = [&] {
      const char* p = s_.data() + std::min(k, s_.size());
      const int taken = TakeDigits(p, s_.data() + s_.size(), mantissa, digits);
      k = static_cast<std::size_t>(p - s_.data());
      return taken;
    };
    digitRun();
    if (At(k) == '.' || (At(k) == ',' && IsDecimalComma(k))) {
      ++k;
      decimals = digitRun();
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

  // Past a word that looks like a number (digits, signs, points, decimal commas), cheaply;
  // k itself where it holds no digit (a lone point is text).
  std::size_t SkipNumberLike(std::size_t k) const {
    const std::size_t start = k;
    bool digit = false;
    while (k < s_.size() && (IsDigit(s_[k]) || s_[k] == '.' || s_[k] == '-' || s_[k] == '+' ||
                             (s_[k] == ',' && IsDecimalComma(k)))) {
      digit = digit || IsDigit(s_[k]);
      ++k;
    }
    return digit ? k : start;
  }

  // The length of the mark at k, 0 when there is none. Each in UTF-8 and code page 1252.
  std::size_t DegreeMark(std::size_t k) const {
    // The degree sign, and the ordinal sign that stands for it on many keyboards.
    if (s_.substr(k, 2) == "\xC2\xB0" || s_.substr(k, 2) == "\xC2\xBA") return 2;
    if (At(k) == '\xB0' || At(k) == '\xBA' || At(k) == 'd') return 1;  // "d": cs2cs's
    return 0;
  }
  // `letters`: after a degree written "d", the minutes' "m" and the seconds' "s" too.
  std::size_t MinuteMark(std::size_t k, bool letters) const {
    // The prime and the typographic apostrophe.
    if (s_.substr(k, 3) == "\xE2\x80\xB2" || s_.substr(k, 3) == "\xE2\x80\x99") return 3;
    if (At(k) == '\x92' || (letters && At(k) == 'm')) return 1;
    return At(k) == '\'' && At(k + 1) != '\'' ? 1 : 0;
  }
  std::size_t SecondMark(std::size_t k, bool letters) const {
    // The double prime and the typographic closing quote.
    if (s_.substr(k, 3) == "\xE2\x80\xB3" || s_.substr(k, 3) == "\xE2\x80\x9D") return 3;
    if (s_.substr(k, 2) == "''") return 2;
    return At(k) == '"' || At(k) == '\x94' || (letters && At(k) == 's') ? 1 : 0;
  }
  // A hemisphere letter or word standing alone (what follows is a separator, the end, or the
  // next number); none where the word goes on (S-Bahn, Nordturm).
  HemisphereWord HemisphereAt(std::size_t k) const {
    if (!letters_ || k >= s_.size()) return {};
    const HemisphereWord word = HemisphereWordAt(s_.substr(k));
    if (word.hemisphere == '\0') return {};
    const std::size_t e = k + word.length;
    const char next = At(e);
    if (Ends(e) || IsDigit(next)) return word;
    // Before a sign or a point only where a number follows.
    const std::size_t after = At(e + 1) == '.' ? e + 2 : e + 1;
    if ((next == '-' || next == '+' || next == '.') && IsDigit(At(after))) return word;
    return {};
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

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Why the word at k, which does not stand as a number, is none: a unit or letters fixed to
// its digits are named as such.
std::string NotANumber(const Cursor& c, std::size_t k, Scan scan) {
  const std::string_view word = c.WordAt(k);
  if (scan == Scan::NotFinite) return "not a finite number: " + QuotedWord(word);
  double v = 0.0;
  std::size_t end = 0;
  if (c.ScanNumber(k, v, end) == Scan::Number && IsLetter(c.At(end))) {
    return "a unit or letters fixed to a number: " + QuotedWord(word) +
           " (write numbers alone; text after them, set apart, passes through)";
  }
  return "not a number: " + QuotedWord(word);
}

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

// How an angle was written: lines must write both the same way.
struct AngleForm {
  bool marks = false;        // a degree mark
  bool letter = false;       // a hemisphere letter
  bool letterFirst = false;  // ... before the angle (N 48 30.250, the receivers' way)
  int parts = 1;             // degrees, minutes, seconds written
};

bool IsWhole(double v) { return v == std::floor(v); }

// Degrees, minutes and seconds in marks from the degrees' end on: 48°30'15.2", 48d30m15.2s,
// blanks allowed between the parts; or GeoConvert's 48:30:15.2 and 48:30, the last part
// without a mark. Where it ends in `next`.
void ReadMarkedParts(const Cursor& c, std::size_t end, double parts[3], int& partCount,
                     std::size_t& next) {
  double v = 0.0;
  std::size_t e = 0;
  if (c.At(end) == ':') {
    if (c.ScanNumber(end + 1, v, e) != Scan::Number) {
      next = end;
      return;
    }
    parts[1] = v;
    partCount = 2;
    next = e;
    if (c.At(e) == ':' && c.ScanNumber(e + 1, v, e) == Scan::Number) {
      parts[2] = v;
      partCount = 3;
      next = e;
    }
    return;
  }
  const bool letters = c.At(end) == 'd';
  next = end + c.DegreeMark(end);
  std::size_t at = c.SkipBlanks(next);
  if (c.ScanNumber(at, v, e) == Scan::Number && c.MinuteMark(e, letters) > 0) {
    parts[1] = v;
    partCount = 2;
    next = e + c.MinuteMark(e, letters);
    at = c.SkipBlanks(next);
    if (c.ScanNumber(at, v, e) == Scan::Number && c.SecondMark(e, letters) > 0) {
      parts[2] = v;
      partCount = 3;
      next = e + c.SecondMark(e, letters);
    }
  }
}

// Without marks, after a hemisphere letter before the angle (N 48 30.250): the parts set
// apart by blanks up to the next hemisphere, a separator that is no blank, or the end; the
// second angle takes as many as the first (`wanted`), so that a height may follow it. False
// where the number after the second could be its next part as well as the height (E11 34 25:
// a whole last part, and a number below 60 after it).
bool ReadPartsAfterLetter(const Cursor& c, std::size_t end, int wanted, double parts[3],
                          int& partCount, std::size_t& next) {
  next = end;
  const auto partAt = [&](std::size_t from, double& v, std::size_t& e) {
    if (!IsBlank(c.At(from))) return false;
    const std::size_t at = c.SkipBlanks(from);
    return c.HemisphereAt(at).hemisphere == '\0' && c.ScanNumber(at, v, e) == Scan::Number &&
           c.Ends(e);
  };
  double v = 0.0;
  std::size_t e = 0;
  while (partCount < 3 && (wanted == 0 || partCount < wanted) && partAt(next, v, e)) {
    parts[partCount++] = v;
    next = e;
  }
  return wanted == 0 || partCount == 3 || !IsWhole(parts[partCount - 1]) || !partAt(next, v, e) ||
         !(v >= 0.0 && v < 60.0);
}

// Without marks, parts separated by blanks count as minutes and seconds only when a
// hemisphere letter closes them, standing alone or fixed to the last part: 48 30 15.2 N,
// 48 30 15.2N. False where a part is no number.
bool ReadPartsBeforeLetter(const Cursor& c, std::size_t end, double parts[3], int& partCount,
                           HemisphereWord& hemisphere, std::size_t& wordAt) {
  std::size_t wordStart[2] = {0, 0};
  std::size_t at = c.SkipSeparators(end);
  for (int n = 0; n <= 2; ++n) {
    std::size_t letterAt = at;
    int taken = n;
    HemisphereWord word = c.HemisphereAt(at);
    if (word.hemisphere == '\0') {
      const std::size_t e = c.SkipNumberLike(at);
      if (n == 2 || e == at) break;
      word = c.HemisphereAt(e);
      if (word.hemisphere != '\0' && c.Ends(e + word.length)) {
        wordStart[n] = at;
        taken = n + 1;
        letterAt = e;
      } else {
        if (!c.Ends(e)) break;
        wordStart[n] = at;
        at = c.SkipSeparators(e);
        continue;
      }
    }
    for (int m = 0; m < taken; ++m) {
      std::size_t e = 0;
      if (c.ScanNumber(wordStart[m], parts[m + 1], e) != Scan::Number ||
          (m + 1 < taken ? !c.Ends(e) : !(c.Ends(e) || e == letterAt))) {
        return false;
      }
    }
    partCount = taken + 1;
    hemisphere = word;
    wordAt = letterAt;
    break;
  }
  return true;
}

// An angle as it is read: degrees, minutes and seconds as written, and its hemisphere.
struct AngleParts {
  double parts[3] = {0, 0, 0};
  int count = 1;              // parts written
  HemisphereWord hemisphere;  // none: the sign tells
  std::size_t wordAt = 0;     // where the hemisphere is written
  std::size_t next = 0;       // where the angle ends
};

bool FailNotANumber(const Cursor& c, std::size_t start, Scan scan, ParsedLine& out) {
  Fail(out, NotANumber(c, start, scan), c.From(start));
  return false;
}

// The minutes and seconds after the degrees, which end at `end`, and a hemisphere after them:
// in marks, after a leading letter, with a letter fixed to the degrees, or set apart by
// blanks up to a closing letter. `first` is the form of the line's first angle while its
// second is read.
bool ReadMinutesAndSeconds(const Cursor& c, std::size_t start, std::size_t end,
                           const AngleForm* first, AngleForm& form, AngleParts& a,
                           ParsedLine& out) {
  a.next = end;
  if (c.At(end) == ':' || c.DegreeMark(end) > 0) {
    form.marks = true;
    ReadMarkedParts(c, end, a.parts, a.count, a.next);
    if (!form.letterFirst) {
      const std::size_t at = c.SkipBlanks(a.next);
      if (const HemisphereWord word = c.HemisphereAt(at); word.hemisphere != '\0') {
        a.hemisphere = word;
        a.wordAt = at;
        a.next = at + word.length;
      }
    }
  } else if (form.letterFirst) {
    const int wanted = first != nullptr && first->letterFirst ? first->parts : 0;
    if (!ReadPartsAfterLetter(c, end, wanted, a.parts, a.count, a.next)) {
      Fail(out,
           "a number after the angle that could be its next part or the height: " +
               QuotedWord(c.WordAt(c.SkipBlanks(a.next))) +
               " (write minutes or seconds with marks, 11°34'25\")",
           c.From(start));
      return false;
    }
    if (wanted != 0 && a.count != wanted) {
      Fail(out,
           "the two angles written with different parts: " + QuotedWord(c.WordAt(start)) +
               " (write both as degrees, or degrees and minutes, or degrees, minutes and "
               "seconds)",
           c.From(start));
      return false;
    }
  } else if (const HemisphereWord word = c.HemisphereAt(end); word.hemisphere != '\0') {
    a.hemisphere = word;
    a.wordAt = end;
    a.next = end + word.length;
  } else if (c.Ends(end)) {
    if (!ReadPartsBeforeLetter(c, end, a.parts, a.count, a.hemisphere, a.wordAt)) {
      return FailNotANumber(c, start, Scan::NoNumber, out);
    }
    if (a.hemisphere.hemisphere != '\0') a.next = a.wordAt + a.hemisphere.length;
  }
  return true;
}

// The angle ends at a separator or the line's end; a letter checked what follows it, and
// after a leading letter the next angle's may follow.
bool EndsApart(const Cursor& c, const AngleForm& form, const AngleParts& a) {
  const bool nextLetter = form.letterFirst && c.HemisphereAt(a.next).hemisphere != '\0';
  return (a.hemisphere.hemisphere != '\0' && !form.letterFirst) || c.Ends(a.next) || nextLetter;
}

// Minutes and seconds from 0 to below 60, and no fraction before a further part.
bool PartsInRange(const Cursor& c, std::size_t start, const AngleParts& a, ParsedLine& out) {
  const double* p = a.parts;
  if (p[1] < 0.0 || p[1] >= 60.0 || p[2] < 0.0 || p[2] >= 60.0 || std::signbit(p[1]) ||
      std::signbit(p[2])) {
    Fail(out, "minutes and seconds must be from 0 to below 60: " + QuotedWord(c.WordAt(start)),
         c.From(start));
    return false;
  }
  if ((a.count > 1 && !IsWhole(p[0])) || (a.count > 2 && !IsWhole(p[1]))) {
    Fail(out,
         "a fraction followed by minutes or seconds: " + QuotedWord(c.WordAt(start)) +
             " (write 48.5 or 48°30', not 48.5°30')",
         c.From(start));
    return false;
  }
  return true;
}

// The parts in degrees, with the degrees' sign.
double DegreesOf(const AngleParts& a) {
  // Zero minutes and seconds add nothing (they carry no sign): the divisions are skipped.
  double v = std::fabs(a.parts[0]);
  if (a.parts[1] != 0.0 || a.parts[2] != 0.0) v = v + a.parts[1] / 60.0 + a.parts[2] / 3600.0;
  return std::signbit(a.parts[0]) ? -v : v;
}

// The hemisphere's sign on v: S and W negative. False where the hemisphere belongs to the
// other axis or a sign was written as well.
bool TakeHemisphere(const Cursor& c, std::size_t start, bool latitude, bool signWritten,
                    const AngleParts& a, double& v, ParsedLine& out) {
  const char h = a.hemisphere.hemisphere;
  const bool fits = latitude ? (h == 'N' || h == 'S') : (h == 'E' || h == 'W');
  if (!fits) {
    const std::string_view word = c.From(a.wordAt).substr(0, a.hemisphere.length);
    Fail(out,
         "hemisphere " + (word.size() == 1 ? "letter " + std::string(word) : QuotedWord(word)) +
             " does not belong to a " + (latitude ? "latitude (N or S)" : "longitude (E, O or W)"),
         c.From(start));
    return false;
  }
  if (signWritten) {
    Fail(out, "a sign and a hemisphere letter together: " + QuotedWord(c.WordAt(start)),
         c.From(start));
    return false;
  }
  if (h == 'S' || h == 'W') v = -v;
  return true;
}

// An angle at k in decimal degrees or degrees, minutes and seconds, with an optional
// hemisphere letter before or after it; `latitude` tells which letters fit, `first` is the
// form of the line's first angle while its second is read.
bool ReadAngle(const Cursor& c, std::size_t& k, bool latitude, const AngleForm* first,
               double& value, AngleForm& form, ParsedLine& out) {
  const std::size_t start = k;
  AngleParts a;
  a.hemisphere = c.HemisphereAt(k);
  a.wordAt = k;
  if (a.hemisphere.hemisphere != '\0') {
    form.letterFirst = true;
    k = c.SkipBlanks(k + a.hemisphere.length);
  }
  const bool signWritten = c.At(k) == '-' || c.At(k) == '+';
  std::size_t end = 0;
  const Scan scan = c.ScanNumber(k, a.parts[0], end);
  if (scan != Scan::Number) {
    Fail(out, NotANumber(c, k, scan), c.From(start));
    return false;
  }
  if (!c.HasLetters() && c.At(end) != ':') {
    // No degree mark and no hemisphere letter can stand (each has a byte from 'A' up, or is
    // GeoConvert's colon): decimal degrees, which must end here.
    if (!c.Ends(end)) return FailNotANumber(c, start, Scan::Number, out);
    value = a.parts[0];
    k = end;
    return true;
  }
  if (!ReadMinutesAndSeconds(c, start, end, first, form, a, out)) return false;
  if (!EndsApart(c, form, a)) return FailNotANumber(c, start, Scan::Number, out);
  form.letter = a.hemisphere.hemisphere != '\0';
  form.parts = a.count;
  if (!PartsInRange(c, start, a, out)) return false;
  double v = DegreesOf(a);
  if (form.letter && !TakeHemisphere(c, start, latitude, signWritten, a, v, out)) return false;
  value = v;
  k = a.next;
  return true;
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

// Both angles written alike: marks on both or neither, letters on both or neither, and on
// the same side.
bool FormsAgree(const AngleForm forms[2], ParsedLine& out) {
  if (forms[0].marks != forms[1].marks) {
    Fail(out,
         "a degree mark on one angle and not the other: write both with marks "
         "(48°30'N 11°15'E) or both in decimal degrees",
         {});
    return false;
  }
  if (forms[0].letter != forms[1].letter) {
    Fail(out,
         "a hemisphere letter on one angle and not the other: write both with letters "
         "(48.5N 11.25E) or both with signs",
         {});
    return false;
  }
  if (forms[0].letterFirst != forms[1].letterFirst) {
    Fail(out,
         "a hemisphere letter before one angle and after the other: write both alike "
         "(N 48.5 E 11.25 or 48.5N 11.25E)",
         {});
    return false;
  }
  return true;
}

// The number (or angle, or zone) n of the shape at k.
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

// What stands at restAt, after the numbers, must not be taken for more of them: a hemisphere
// (here, or where the line's output is read as latitude and longitude), a number too many,
// a comma that could be a decimal one.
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
  const int total = shape.required + (shape.optionalHeight ? 1 : 0);
  std::string reason;
  if (restAt >= 2 && line[restAt - 1] == ',' && IsDigit(line[restAt - 2]) &&
      IsDigit(line[restAt])) {
    std::size_t from = restAt - 1;
    while (from > 0 && (IsDigit(line[from - 1]) || line[from - 1] == '.')) --from;
    std::size_t to = restAt;
    while (to < line.size() && (IsDigit(line[to]) || line[to] == '.')) ++to;
    reason = "a comma between digits that could be a decimal comma: " +
             QuotedWord(line.substr(from, to - from)) +
             " (write a point as the decimal mark, or set the numbers apart with blanks)";
  }
  double v = 0.0;
  std::size_t end = 0;
  if (!reason.empty()) {
  } else if (c.ScanNumber(restAt, v, end) == Scan::Number && c.Ends(end)) {
    reason = "too many numbers: " + QuotedWord(c.WordAt(restAt)) + " after the " +
             std::to_string(total) + " a line holds";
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

bool IsFieldSeparator(char c) { return c == ';' || c == '\t' || c == ','; }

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

}  // namespace

int NumbersAfterFirstWord(std::string_view s) {
  int numbers = 0;
  std::size_t k = 0;
  while (k < s.size() && !IsBlank(s[k])) ++k;
  while (k < s.size()) {
    while (k < s.size() && IsBlank(s[k])) ++k;
    const std::size_t begin = k;
    while (k < s.size() && !IsBlank(s[k])) ++k;
    if (k > begin &&
        (IsDigit(s[begin]) || ((s[begin] == '-' || s[begin] == '+' || s[begin] == '.') &&
                               begin + 1 < k && IsDigit(s[begin + 1])))) {
      ++numbers;
    }
  }
  return numbers;
}

namespace {

void Reset(ParsedLine& out) {
  out.kind = ParsedLine::Kind::PassThrough;
  out.id = {};
  out.rest = {};
  out.restField = false;
  out.count = 0;
  out.zoneLetter = '\0';
}

// The point name at k. Where the line's fields are set apart by a semicolon, a tab or a
// comma (one of them after the name, and as many more as the numbers need), the whole first
// field, blanks and all (Kirche 3;48,5;11,25); else the first word. A first field that holds
// numbers enough for the line after its first word may be the name and its numbers as well:
// `wordEnd` then tells where its first word ends.
void TakeId(std::string_view line, std::size_t& k, const LineShape& shape, ParsedLine& out,
            std::size_t& wordEnd) {
  wordEnd = 0;
  if (line[k] == '"') {
    // A name in quotes, as RFC 4180 has it, up to its closing quote and the separator after.
    std::size_t e = k + 1;
    for (; e < line.size(); ++e) {
      if (line[e] != '"') continue;
      if (e + 1 < line.size() && line[e + 1] == '"') {
        ++e;
        continue;
      }
      break;
    }
    std::size_t after = e + 1;
    while (after < line.size() && line[after] == ' ') ++after;
    if (e < line.size() &&
        (after == line.size() || IsBlank(line[after - 1]) || IsFieldSeparator(line[after]))) {
      out.id = line.substr(k, e + 1 - k);
      k = after < line.size() && IsFieldSeparator(line[after]) ? after + 1 : after;
      return;
    }
  }
  const std::string_view s = line.substr(k);
  // Of a semicolon and a tab, the one that ends the name comes first: a tab-separated line
  // may pass text with semicolons (Haus 7<TAB>48.5<TAB>11.25<TAB>a;b;c). Names hold commas.
  const bool tabFirst = s.find('\t') < s.find(';');
  for (const char separator : {tabFirst ? '\t' : ';', tabFirst ? ';' : '\t', ','}) {
    const std::size_t at = s.find(separator);
    if (at == std::string_view::npos) continue;
    // Where the numbers after the first word have decimal commas, no comma separates.
    const std::string_view afterWord = s.substr(std::min(s.find_first_of(" \t"), s.size()));
    if (separator == ',' && DecideDecimalComma(afterWord)) break;
    const auto more = static_cast<int>(std::count(s.begin() + at + 1, s.end(), separator));
    if (more + 1 < shape.required) continue;
    std::string_view name = s.substr(0, at);
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    if (NumbersAfterFirstWord(name) >= shape.required) {
      wordEnd = k;
      while (wordEnd < line.size() && !IsBlank(line[wordEnd])) ++wordEnd;
    }
    out.id = name;
    k += at + 1;
    return;
  }
  const std::size_t begin = k;
  while (k < line.size() && !IsHardSeparator(line[k]) && line[k] != ',') ++k;
  out.id = line.substr(begin, k - begin);
  // The separator that ends the name (P1;48.5 11.25): a second one would leave an empty field.
  std::size_t e = k;
  while (e < line.size() && line[e] == ' ') ++e;
  if (e < line.size() && (line[e] == ';' || line[e] == ',')) k = e + 1;
}

// A first field read as a point name (from k on) that holds numbers enough for the line after
// its first word: where they are read as the name and its numbers (from wordEnd on), so they
// are, as no point is named by a position; else the field is the name.
void ParseNameOrWords(std::string_view line, std::size_t k, std::size_t wordEnd,
                      const LineShape& shape, ParsedLine& out) {
  ParsedLine words;
  words.id = line.substr(0, wordEnd).substr(line.find_first_not_of(" \t"));
  ParseWords(line, wordEnd, shape, words);
  if (words.kind == ParsedLine::Kind::Values) {
    out = std::move(words);
    return;
  }
  ParseWords(line, k, shape, out);
}

// A comma in a field of its own can only be a decimal one: one of them, between digits, and
// no point.
bool FieldHasDecimalComma(std::string_view s) {
  int commas = 0;
  for (std::size_t k = 0; k < s.size(); ++k) {
    if (s[k] == '.') return false;
    if (s[k] == ',') {
      if (k == 0 || k + 1 == s.size() || !IsDigit(s[k - 1]) || !IsDigit(s[k + 1])) return false;
      ++commas;
    }
  }
  return commas == 1;
}

// Number n of the shape from field `column` alone, which it must fill.
bool ReadField(const std::vector<Field>& fields, int column, const LineShape& shape, int n,
               AngleForm forms[2], ParsedLine& out) {
  const std::string label = "column " + std::to_string(column + 1);
  if (column >= static_cast<int>(fields.size())) {
    Fail(out, label + " is missing: the line has " + std::to_string(fields.size()), {});
    return false;
  }
  const std::string_view text = fields[column].content;
  const Cursor c(text, FieldHasDecimalComma(text), MarksOf(text).letters);
  if (text.empty()) {
    Fail(out, label + " is empty", {});
    return false;
  }
  std::size_t k = 0;
  if (!ReadNumber(c, k, shape, n, forms, out)) {
    out.error = label + ": " + out.error;
    return false;
  }
  if (c.SkipBlanks(k) != text.size()) {
    Fail(out, label + " holds more than one number: " + QuotedWord(text), c.From(k));
    return false;
  }
  return true;
}

// The height in the field after the numbers, where a number stands there alone; anything
// else is text.
bool ReadHeightField(std::string_view text, double& height) {
  const Cursor c(text, FieldHasDecimalComma(text), false);
  double v = 0.0;
  std::size_t end = 0;
  if (c.ScanNumber(0, v, end) != Scan::Number || c.SkipBlanks(end) != text.size()) return false;
  height = v;
  return true;
}

// A hemisphere in a column of its own, beside the angles' columns, would be lost: a southern
// point read as northern. False, with the line failed, where a field holds one.
bool NoHemisphereApart(const std::vector<Field>& fields, const int columns[], int count,
                       ParsedLine& out) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view text = fields[i].content;
    if (std::find(columns, columns + count, static_cast<int>(i)) != columns + count ||
        text.empty() || HemisphereWordAt(text).length != text.size()) {
      continue;
    }
    Fail(out,
         "column " + std::to_string(i + 1) + " holds a hemisphere apart from the angles: " +
             QuotedWord(text) + " (write it with its angle, as 48.5S)",
         {});
    return false;
  }
  return true;
}

// A line read field by field: with the shape's columns, or where a field is quoted. The
// numbers stand in fields of their own; what the others hold passes as it came.
void ParseFields(std::string_view line, const LineShape& shape, ParsedLine& out) {
  std::vector<Field>& fields = out.fields;
  const char separator = FieldSeparator(line, DecideDecimalComma(line));
  if (!SplitFields(line, separator, fields)) {
    fields.clear();
    Fail(out, "a quote that is not closed, or text after a closing quote (RFC 4180)", line);
    return;
  }
  const bool listed = shape.columnCount > 0;
  const int first = !listed && shape.id ? 1 : 0;
  int columns[4] = {first, first + 1, first + 2, first + 3};
  int count = shape.required;
  if (listed) {
    std::copy(shape.columns, shape.columns + shape.columnCount, columns);
    count = shape.columnCount;
  }
  if (first > 0) out.id = fields[0].raw;
  std::size_t after = static_cast<std::size_t>(first + count);  // the first field after them
  // A failed line without columns keeps the fields after its numbers, as they came.
  const auto failed = [&] {
    if (listed) return;
    out.restField = after < fields.size();
    out.rest = out.restField ? line.substr(fields[after].at) : std::string_view();
    fields.clear();
  };
  AngleForm forms[2];
  for (int n = 0; n < count; ++n) {
    if (!ReadField(fields, columns[n], shape, n, forms, out)) return failed();
    out.count = n + 1;
  }
  if (!listed && shape.optionalHeight && after < fields.size() &&
      ReadHeightField(fields[after].content, out.values[count])) {
    out.count = count + 1;
    ++after;
  }
  if (shape.angles && !FormsAgree(forms, out)) return failed();
  if (listed && shape.angles && !NoHemisphereApart(fields, columns, count, out)) return;
  if (!listed && after < fields.size()) {
    // The first field after the numbers that holds more than separators, from its first
    // byte that is none, as the words' reading sees the text after the numbers.
    const auto bare = [](std::string_view s) {
      return s.find_first_not_of(" \t;,") == std::string_view::npos;
    };
    std::size_t first = after;
    while (first + 1 < fields.size() && bare(fields[first].content)) ++first;
    const std::string_view text = fields[first].content;
    const Cursor c(text, FieldHasDecimalComma(text), MarksOf(text).letters);
    if (!RestStandsApart(c, c.SkipSeparators(0), shape, out)) return failed();
    out.rest = line.substr(fields[after].at);
    out.restField = true;
  }
  if (!listed) fields.clear();
  out.kind = ParsedLine::Kind::Values;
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

std::string QuotedWord(std::string_view word) {
  constexpr std::size_t kShown = 40;  // enough to find the word in its line
  std::string q = "\"";
  q.append(word.substr(0, kShown));
  if (word.size() > kShown) q += "...";
  return q + "\"";
}

void ParseLine(std::string_view line, const LineShape& shape, ParsedLine& out) {
  Reset(out);
  std::size_t k = 0;
  while (k < line.size() && IsBlank(line[k])) ++k;
  if (k == line.size() || line[k] == '#') return;
  // Field by field with columns; where a field is quoted, only if the line cannot be read as
  // words (its quotes may stand in the text that passes).
  if (shape.columnCount > 0) {
    ParseFields(line, shape, out);
    return;
  }
  std::size_t wordEnd = 0;
  if (shape.id) TakeId(line, k, shape, out, wordEnd);
  if (wordEnd != 0) return ParseNameOrWords(line, k, wordEnd, shape, out);
  const std::string_view body = line.substr(k);
  if (ReadPlainLine(body, shape, out)) return;
  ParseWords(line, k, shape, out);
  if (out.kind == ParsedLine::Kind::Error && HasQuotedField(line)) {
    Reset(out);
    ParseFields(line, shape, out);
  }
}

static void ParseWords(std::string_view line, std::size_t k, const LineShape& shape,
                       ParsedLine& out) {
  const std::string_view body = line.substr(k);
  const LineMarks marks = MarksOf(body);
  const bool decimalComma = marks.comma && DecideDecimalComma(body);
  // Commas that could be either count only where they stand among the numbers: in the text
  // after them (Turm 1,2,3) they change no number. Such a line is read first; the message
  // stays the one about the commas wherever the reading ends before that text.
  const bool ambiguous = marks.comma && !decimalComma && AmbiguousCommas(body);
  const auto refuseCommas = [&] { RefuseCommas(body, out); };
  const Cursor c(line, decimalComma, marks.letters);
  const int total = shape.required + (shape.optionalHeight ? 1 : 0);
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

}  // namespace vermatik
