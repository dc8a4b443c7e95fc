// Fixed-point text in two roundings, as the program has always printed its reals: first
// the exact binary value to 18 significant digits (correctly rounded, ties to even), then
// that digit string half away from zero at the requested decimal. So 0.1245, whose binary
// value lies just below the half but reads 0.124500000000000000, gives 0.125 with 3
// decimals, while 2.675 (2.67499999999999982) gives 2.67 with 2. No C library formatting
// is used, so the C locale that QApplication sets cannot change the text. Away from the
// halves both roundings agree with the single one of the scaled value, which integer
// arithmetic gives without the 18 digits.

#include "text/real_to_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "text/eighteen_digits.h"
#include "text/fixed_point.h"
#include "text/text.h"

namespace vermatik {
namespace {

constexpr int kMaxDecimals = 18;

// Longest text before the cut: sign, 309 integer digits of DBL_MAX, point, 18 decimals.
constexpr int kMaxDigitsText = 1 + 309 + 1 + kMaxDecimals;

// Blanks in front are reckoned from fullLength; the text keeps only its first keptLength
// characters (trailing zeros may be gone by then) and the whole is cut at 255.
void Finish(std::string& out, const char* text, std::size_t fullLength, std::size_t keptLength,
            int width) {
  const std::size_t target = static_cast<std::size_t>(std::clamp(width, 0, int{kMaxText}));
  const std::size_t blanks = fullLength < target ? target - fullLength : 0;
  out.append(blanks, ' ');
  out.append(text, std::min(keptLength, kMaxText - blanks));
}

// Where decimals < 0 asks for it, drops trailing zeros (and then the point); the blanks are
// reckoned before, and no blank comes back for them.
void FinishFixed(std::string& out, const char* text, std::size_t length, int width, int decimals) {
  std::size_t kept = length;
  if (decimals < 0) {
    while (text[kept - 1] == '0') --kept;  // stops at the point at the latest
    if (text[kept - 1] == '.') --kept;
  }
  Finish(out, text, length, kept, width);
}

// In long long, as the magnitude of INT_MIN has no int.
int DecimalsShown(int decimals) {
  return static_cast<int>(std::min<long long>(std::llabs(decimals), kMaxDecimals));
}

// NaN and the infinities; false for a finite x.
bool AppendNonFinite(std::string& out, double x, int width) {
  if (std::isnan(x)) {
    Finish(out, "NaN", 3, 3, width);
  } else if (std::isinf(x)) {
    if (x < 0) {
      Finish(out, "-Inf", 4, 4, width);
    } else {
      Finish(out, "Inf", 3, 3, width);
    }
  } else {
    return false;
  }
  return true;
}

// The general way for a finite x: its 18 digits, rounded again at the decimal.
void AppendByDigits(std::string& out, double x, int width, int decimals) {
  const int d = DecimalsShown(decimals);

  // digits[0..count) with digits[0] standing at 10^exponent; count 0 means the value is 0.
  std::array<char, kSignificantDigits + 1> digits{};
  int count = 0;
  int exponent = 0;
  if (x != 0.0) {
    EighteenDigits(std::fabs(x), digits.data(), exponent);

    // Digits at 10^-d and above stay; the first dropped one decides the rounding.
    const int keep = exponent + 1 + d;
    if (keep < kSignificantDigits) {
      const bool up = keep >= 0 && digits[static_cast<std::size_t>(keep)] >= '5';
      count = std::max(keep, 0);
      if (up) {
        int i = count - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
          digits[static_cast<std::size_t>(i)] = '0';
          --i;
        }
        if (i >= 0) {
          ++digits[static_cast<std::size_t>(i)];
        } else {  // carry out of the leading digit
          std::copy_backward(digits.begin(), digits.begin() + count, digits.begin() + count + 1);
          digits[0] = '1';
          ++count;
          ++exponent;
        }
      }
    } else {
      count = kSignificantDigits;
    }
  }

  // Digit of the rounded value at 10^power.
  const auto digitAt = [&](int power) {
    const int index = exponent - power;
    return index >= 0 && index < count ? digits[static_cast<std::size_t>(index)] : '0';
  };

  std::array<char, kMaxDigitsText> text;
  std::size_t length = 0;
  if (x < 0) text[length++] = '-';
  if (count == 0 || exponent < 0) {
    text[length++] = '0';
  } else {
    for (int power = exponent; power >= 0; --power) text[length++] = digitAt(power);
  }
  if (d > 0) {
    text[length++] = '.';
    for (int power = -1; power >= -d; --power) text[length++] = digitAt(power);
  }

  FinishFixed(out, text.data(), length, width, decimals);
}

}  // namespace

void AppendRealText(std::string& out, double x, int width, int decimals) {
  if (AppendNonFinite(out, x, width)) return;
  // The batch's and the windows' numbers nearly always take the integer way; its result is
  // the general way's wherever it answers.
  const int d = DecimalsShown(decimals);
  if (std::uint64_t scaled = 0; ScaledExactly(x, d, scaled)) {
    std::array<char, kFixedTextRoom + 1> text;
    char* const end = text.data() + text.size();
    char* begin = WriteFixed(end, scaled, d);
    if (x < 0) *--begin = '-';
    FinishFixed(out, begin, static_cast<std::size_t>(end - begin), width, decimals);
    return;
  }
  AppendByDigits(out, x, width, decimals);
}

std::string RealToText(double x, int width, int decimals) {
  std::string text;
  AppendRealText(text, x, width, decimals);
  return text;
}

}  // namespace vermatik
