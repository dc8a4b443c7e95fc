#include "tests/support/text_oracles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vermatik::oracle {
namespace {

constexpr int kDigits = 18;
constexpr int kMaxDecimals = 18;
constexpr std::size_t kMaxText = 255;

// Blanks up to width in front of the whole text, then the kept part, all cut at 255.
std::string Padded(const std::string& text, std::size_t kept, int width) {
  const std::size_t target = static_cast<std::size_t>(std::clamp(width, 0, int{kMaxText}));
  std::string out(text.size() < target ? target - text.size() : 0, ' ');
  out += text.substr(0, kept);
  return out.substr(0, kMaxText);
}

}  // namespace

void EighteenDigitsByPrintf(double ax, char* digits, int& exponent) {
  // "d.ddddddddddddddddde+ddd"; the C locale's point is all printf may change, and it is
  // skipped.
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", kDigits - 1, ax);
  const char* p = text;
  int n = 0;
  for (; n < kDigits; ++p) {
    if (*p >= '0' && *p <= '9') digits[n++] = *p;
  }
  exponent = std::atoi(std::strchr(text, 'e') + 1);
}

std::string RealToTextByDecimalDigits(double x, int width, int decimals) {
  if (std::isnan(x)) return Padded("NaN", 3, width);
  if (std::isinf(x)) return x < 0 ? Padded("-Inf", 4, width) : Padded("Inf", 3, width);
  const int d = static_cast<int>(std::min<long long>(std::llabs(decimals), kMaxDecimals));

  // The digits of |x| at 10^top .. 10^-d (one more place in front for a carry), from the 18.
  std::string places;
  int top = 0;
  if (x != 0.0) {
    char digits[kDigits];
    int exponent = 0;
    EighteenDigitsByPrintf(std::fabs(x), digits, exponent);
    top = std::max(exponent, 0) + 1;
    places.assign(static_cast<std::size_t>(top + d + 2), '0');  // 10^top .. 10^-(d+1)
    for (int i = 0; i < kDigits; ++i) {
      const int power = exponent - i;
      if (power >= -(d + 1)) places[static_cast<std::size_t>(top - power)] = digits[i];
    }
    // Everything below 10^-(d+1) is cut off; the first dropped place decides, half away.
    const bool up = places.back() >= '5';
    places.pop_back();
    for (std::size_t i = places.size(); up && i-- > 0;) {
      if (places[i] == '9') {
        places[i] = '0';
      } else {
        ++places[i];
        break;
      }
    }
  } else {
    places.assign(static_cast<std::size_t>(top + d + 1), '0');
  }

  std::string whole = places.substr(0, static_cast<std::size_t>(top + 1));
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  std::string text = (x < 0 ? "-" : "") + whole;
  if (d > 0) text += "." + places.substr(static_cast<std::size_t>(top + 1));
  std::size_t kept = text.size();
  if (decimals < 0 && d > 0) {
    while (text[kept - 1] == '0') --kept;
    if (text[kept - 1] == '.') --kept;
  }
  return Padded(text, kept, width);
}

}  // namespace vermatik::oracle
