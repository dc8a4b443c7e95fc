#include "converter/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "text/fixed_point.h"

namespace vermatik {
namespace {

// Beyond this many seconds of arc the integer count below would lose its exactness; such
// angles (more than 2.5 billion turns; the converter writes none) are written in decimal
// degrees instead.
constexpr double kMaxDmsSeconds = 9.0e15;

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

void AppendFixed(std::string& out, double v, int decimals, char mark) {
  if (std::uint64_t scaled = 0; ScaledExactly(v, decimals, scaled)) {
    char text[kFixedTextRoom + 1];
    char* const end = text + sizeof text;
    char* p = WriteFixed(end, scaled, decimals, mark);
    if (std::signbit(v) && scaled != 0) *--p = '-';
    out.append(p, static_cast<std::size_t>(end - p));
    return;
  }
  // Fixed notation of the largest double needs 309 digits, and 17 decimals.
  char text[340];
  const auto result =
      std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
  // (inf and nan have no point)
  if (char* point = result.ptr - decimals - 1; decimals > 0 && point >= text && *point == '.') {
    *point = mark;
  }
  const char* begin = text;
  if (*begin == '-') {
    bool zero = true;
    for (const char* c = begin + 1; c != result.ptr; ++c) zero = zero && (*c == '0' || *c == mark);
    if (zero) ++begin;
  }
  out.append(begin, static_cast<std::size_t>(result.ptr - begin));
}

void AppendDms(std::string& out, double v, int decimals, Axis axis, char mark) {
  const bool negative = std::signbit(v);
  const double seconds = std::fabs(v) * 3600.0;
  if (!(seconds < kMaxDmsSeconds)) {
    AppendFixed(out, v, decimals, mark);
    return;
  }
  // Whole seconds as an integer, their fraction written apart (exact: x - floor(x) needs no
  // rounding), so that no precision makes the count overflow.
  const double whole = std::floor(seconds);
  std::string fraction;
  AppendFixed(fraction, seconds - whole, decimals, mark);  // "0.xxx", or "1.000" where it carries
  auto total = static_cast<std::uint64_t>(whole);
  if (fraction[0] == '1') ++total;
  AppendDigits(out, total / 3600, 1);
  out += "\xC2\xB0";  // the degree sign in UTF-8
  AppendDigits(out, total / 60 % 60, 2);
  out.push_back('\'');
  AppendDigits(out, total % 60, 2);
  if (decimals > 0) out.append(fraction, 1, std::string::npos);
  out.push_back('"');
  bool zero = total == 0;
  for (std::size_t i = 2; zero && i < fraction.size(); ++i) zero = fraction[i] == '0';
  if (axis == Axis::Latitude) {
    out.push_back(negative && !zero ? 'S' : 'N');
  } else {
    out.push_back(negative && !zero ? 'W' : 'E');
  }
}

}  // namespace vermatik
