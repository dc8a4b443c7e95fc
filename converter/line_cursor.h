#pragma once

// What the readers of a line share: the bytes' classes, the digits read into a mantissa, and
// the cursor over a line or a field that knows its separators, numbers, marks and hemisphere
// words. Inline: the readers call them for every byte.

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "converter/hemisphere_word.h"
#include "converter/parsed_line.h"
#include "text/powers_of_ten.h"

namespace vermatik::reading {

// Longer number texts than this are not numbers anyone writes.
constexpr std::size_t kMaxNumberText = 400;

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsHardSeparator(char c) { return c == ' ' || c == '\t' || c == ';'; }
inline bool IsFieldSeparator(char c) { return c == ';' || c == '\t' || c == ','; }
inline bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

enum class Scan { Number, NoNumber, NotFinite };

// Up to this many digits a mantissa fits its integer and the fast path may hold.
constexpr int kFastDigits = 19;

// Eight digits of text, first in the lowest byte, as their number (all must be digits).
inline std::uint32_t EightDigits(std::uint64_t chunk) {
  chunk -= 0x3030303030303030;
  chunk = chunk * 10 + (chunk >> 8);  // pairs of digits
  chunk = (((chunk & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
           (((chunk >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
          32;
  return static_cast<std::uint32_t>(chunk);
}

// Every byte of the chunk is '0'..'9': its high half 3, and still 3 after adding 6.
inline bool AllDigits(std::uint64_t chunk) {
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

// A line or a field as the readers walk it: where it is set apart (a comma only where it is
// no decimal comma), its numbers, its degree, minute and second marks, its hemisphere words.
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

// The line failed, for the reason given; `rest` is the text from where the reading stopped.
void Fail(ParsedLine& out, std::string error, std::string_view rest);

// Why the word at k, which does not stand as a number, is none: a unit or letters fixed to
// its digits are named as such.
std::string NotANumber(const Cursor& c, std::size_t k, Scan scan);

}  // namespace vermatik::reading
