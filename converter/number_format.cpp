#include "converter/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vermatik {
namespace {

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                   1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Beyond this many seconds of arc the integer count below would lose its exactness; such
// angles (more than 2.5 billion turns) are written in decimal degrees instead.
constexpr double kMaxDmsUnits = 9.0e15;

void AppendDigits(std::string& out, std::uint64_t v, int width) {
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  for (int pad = width - static_cast<int>(end - text); pad > 0; --pad) out.push_back('0');
  out.append(text, static_cast<std::size_t>(end - text));
}

}  // namespace

std::string ShortNumber(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// v * 10^decimals rounded to an integer, when that is surely the rounding of the exact binary
// value that to_chars would give: the product is off by at most an ulp or so, so unless it
// lies that close to a half, its rounding is the exact one.
bool FastScaled(double v, int decimals, std::int64_t& scaled) {
  constexpr double kLimit = 4.0e15;  // well below 2^53, where a double holds every integer
  const double r = std::fabs(v) * kPowersOfTen[decimals];
  if (!(r < kLimit)) return false;
  // Truncation is the floor here (r >= 0), and no library call as floor is on plain x86-64.
  const auto whole = static_cast<std::int64_t>(r);
  const double fraction = r - static_cast<double>(whole);
  const double slack = r * 4.0e-16 + 1e-300;
  if (std::fabs(fraction - 0.5) <= slack) return false;
  scaled = fraction > 0.5 ? whole + 1 : whole;
  return true;
}

void AppendFixed(std::string& out, double v, int decimals) {
  if (std::int64_t scaled = 0; FastScaled(v, decimals, scaled)) {
    char digits[24];
    char* const end = digits + sizeof digits;
    char* p = end;
    auto u = static_cast<std::uint64_t>(scaled);
    int d = 0;
    for (; d + 2 <= decimals; d += 2) {
      p -= 2;
      std::memcpy(p, kDigitPairs + 2 * (u % 100), 2);
      u /= 100;
    }
    if (d < decimals) {
      *--p = static_cast<char>('0' + u % 10);
      u /= 10;
    }
    if (decimals > 0) *--p = '.';
    while (u >= 10) {
      p -= 2;
      std::memcpy(p, kDigitPairs + 2 * (u % 100), 2);
      u /= 100;
    }
    if (p == end || u > 0 || *p == '.') *--p = static_cast<char>('0' + u);
    if (std::signbit(v) && scaled != 0) *--p = '-';
    out.append(p, static_cast<std::size_t>(end - p));
    return;
  }
  // Fixed notation of the largest double needs 309 digits, and 17 decimals.
  char text[340];
  const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
  const char* begin = text;
  if (*begin == '-') {
    bool zero = true;
    for (const char* c = begin + 1; c != result.ptr; ++c) zero = zero && (*c == '0' || *c == '.');
    if (zero) ++begin;
  }
  out.append(begin, static_cast<std::size_t>(result.ptr - begin));
}

void AppendDms(std::string& out, double v, int decimals, Axis axis) {
  const bool negative = std::signbit(v);
  const double scale = kPowersOfTen[decimals];
  const double units = std::round(std::fabs(v) * 3600.0 * scale);
  if (!(units < kMaxDmsUnits)) {
    AppendFixed(out, v, decimals);
    return;
  }
  const auto total = static_cast<std::uint64_t>(units);
  const auto perSecond = static_cast<std::uint64_t>(scale);
  const std::uint64_t fraction = total % perSecond;
  const std::uint64_t seconds = total / perSecond;
  AppendDigits(out, seconds / 3600, 1);
  out += "\xC2\xB0";  // the degree sign in UTF-8
  AppendDigits(out, seconds / 60 % 60, 2);
  out.push_back('\'');
  AppendDigits(out, seconds % 60, 2);
  if (decimals > 0) {
    out.push_back('.');
    AppendDigits(out, fraction, decimals);
  }
  out.push_back('"');
  const bool zero = total == 0;
  if (axis == Axis::Latitude) {
    out.push_back(negative && !zero ? 'S' : 'N');
  } else {
    out.push_back(negative && !zero ? 'W' : 'E');
  }
}

}  // namespace vermatik
