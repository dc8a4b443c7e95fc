#include "text/number_conversion.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <system_error>

#include "text/powers_of_ten.h"

namespace vermatik {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

NumberConversion Misfit(std::size_t index) {
  NumberConversion result;
  constexpr std::size_t kMaxPos = std::numeric_limits<int>::max();
  result.errorPos = static_cast<int>(index < kMaxPos ? index + 1 : kMaxPos);
  return result;
}

// Power of ten of the leading non-zero digit, saturated far outside the double range; used
// only to tell overflow from underflow when from_chars reports either as out of range.
long long LeadingPower(std::string_view intDigits, std::string_view fracDigits,
                       std::string_view expDigits, bool expNegative) {
  constexpr long long kSaturate = 1'000'000'000'000LL;
  long long exponent = 0;
  for (char c : expDigits) {
    exponent = exponent * 10 + (c - '0');
    if (exponent > kSaturate) {
      exponent = kSaturate;
      break;
    }
  }
  if (expNegative) exponent = -exponent;
  const std::size_t firstInt = intDigits.find_first_not_of('0');
  if (firstInt != std::string_view::npos) {
    return exponent + static_cast<long long>(intDigits.size() - firstInt) - 1;
  }
  const std::size_t firstFrac = fracDigits.find_first_not_of('0');
  if (firstFrac == std::string_view::npos) return 0;  // all zeros: never out of range
  return exponent - static_cast<long long>(firstFrac) - 1;
}

// Clinger's fast path: a digit string of at most 19 digits whose value stays below 2^53 is
// held exactly by a double, and so is 10^k up to 10^22; one IEEE product or quotient of the
// two is then correctly rounded, the same double from_chars gives. False where it does not
// apply.
bool ConvertExactly(std::string_view intDigits, std::string_view fracDigits,
                    std::string_view expDigits, bool expNegative, double& value) {
  constexpr std::size_t kMaxDigits = 19;  // 10^19 - 1 fits 64 bits
  constexpr std::uint64_t kMaxExact = std::uint64_t{1} << 53;
  constexpr std::size_t kMaxExpDigits = 4;
  if (intDigits.size() + fracDigits.size() > kMaxDigits || expDigits.size() > kMaxExpDigits) {
    return false;
  }
  std::uint64_t mantissa = 0;
  for (char c : intDigits) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
  for (char c : fracDigits) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
  if (mantissa > kMaxExact) return false;
  int exponent = 0;
  for (char c : expDigits) exponent = exponent * 10 + (c - '0');
  if (expNegative) exponent = -exponent;
  const int power = exponent - static_cast<int>(fracDigits.size());
  if (power < -kMaxExactPower || power > kMaxExactPower) return false;
  const auto m = static_cast<double>(mantissa);
  value = power < 0 ? m / kExactPowersOfTen[-power] : m * kExactPowersOfTen[power];
  return true;
}

// The value of a number scanned whole, text[numberStart, end) (a sign, digits, a point, an
// exponent with its digits).
NumberConversion ValueOf(std::string_view text, std::size_t numberStart, std::size_t end,
                         bool negative, std::string_view intDigits, std::string_view fracDigits,
                         std::string_view expDigits, bool expNegative) {
  NumberConversion result;
  if (intDigits.empty() && fracDigits.empty()) {  // a lone point
    result.value = negative ? -0.0 : 0.0;
    return result;
  }
  double value = 0.0;
  if (ConvertExactly(intDigits, fracDigits, expDigits, expNegative, value)) {
    result.value = negative ? -value : value;
    return result;
  }
  const std::errc ec = std::from_chars(text.data() + numberStart, text.data() + end, value).ec;
  if (ec == std::errc::result_out_of_range) {
    if (LeadingPower(intDigits, fracDigits, expDigits, expNegative) >= 0) {
      result.outOfRange = true;
      value = std::numeric_limits<double>::infinity();
    } else {
      value = 0.0;
    }
    result.value = negative ? -value : value;
  } else {
    result.value = value;
  }
  return result;
}

}  // namespace

NumberConversion ConvertNumber(std::string_view text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  std::size_t numberStart = i;  // from_chars takes "-" but not "+"
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    if (!negative) numberStart = i + 1;
    ++i;
  }

  const std::size_t intStart = i;
  while (i < n && IsDigit(text[i])) ++i;
  const std::string_view intDigits = text.substr(intStart, i - intStart);

  bool point = false;
  std::size_t fracStart = i;
  if (i < n && text[i] == '.') {
    point = true;
    fracStart = ++i;
    while (i < n && IsDigit(text[i])) ++i;
  }
  const std::string_view fracDigits = text.substr(fracStart, i - fracStart);
  if (intDigits.empty() && !point) return Misfit(i);

  std::string_view expDigits;
  bool expNegative = false;
  bool exponentWhole = true;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      expNegative = text[i] == '-';
      ++i;
      if (i >= n) return Misfit(i);
    } else if (i >= n) {
      return Misfit(i);
    }
    // A misfit right after the letter or sign counts as exponent 0 and is reported below.
    const std::size_t expStart = i;
    while (i < n && IsDigit(text[i])) ++i;
    expDigits = text.substr(expStart, i - expStart);
    exponentWhole = !expDigits.empty();
  }
  const auto value = [&] {
    return ValueOf(text, numberStart, i, negative, intDigits, fracDigits, expDigits, expNegative);
  };
  if (i < n) {
    NumberConversion misfit = Misfit(i);
    if (exponentWhole && static_cast<std::size_t>(misfit.errorPos) == i + 1) {
      misfit.numberBefore = true;
      misfit.valueBefore = value().value;
    }
    return misfit;
  }
  return value();
}

}  // namespace vermatik
