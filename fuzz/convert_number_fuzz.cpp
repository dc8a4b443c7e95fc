// The strict conversion of whole texts (profile values, validated fields): the error position
// stays inside the text, a failure gives 0, and a success is the correctly rounded value that
// the C library reads from the same digits; the number before a misfit is the prefix's.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "text/number_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vermatik::ConvertNumber;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const vermatik::NumberConversion result = ConvertNumber(text);

  FUZZ_CHECK(result.errorPos >= 0);
  FUZZ_CHECK(static_cast<std::size_t>(result.errorPos) <= size + 1);
  FUZZ_CHECK(!std::isnan(result.value));
  if (result.errorPos != 0) {
    FUZZ_CHECK(result.value == 0.0 && !result.outOfRange);
    // The number offered before the misfit is that text's own conversion, bit for bit.
    if (result.numberBefore) {
      const vermatik::NumberConversion alone =
          ConvertNumber(text.substr(0, static_cast<std::size_t>(result.errorPos - 1)));
      FUZZ_CHECK(alone.errorPos == 0);
      FUZZ_CHECK(std::memcmp(&alone.value, &result.valueBefore, sizeof alone.value) == 0);
    }
    return 0;
  }
  FUZZ_CHECK(result.outOfRange == std::isinf(result.value));

  // The grammar is a subset of strtod's (no hex, no inf/nan words), so the digits agree.
  const std::size_t blanks = text.find_first_not_of(' ');
  FUZZ_CHECK(blanks != std::string::npos);
  std::string digits = text.substr(blanks);
  if (digits == "." || digits == "-." || digits == "+.") {
    FUZZ_CHECK(result.value == 0.0);
    return 0;
  }
  // "5." and ".5" are numbers for both; "5.E3" too. A lone point before an exponent is not
  // for strtod, and is 0 here.
  char* end = nullptr;
  errno = 0;
  const double expected = std::strtod(digits.c_str(), &end);
  if (end != digits.c_str() + digits.size()) {
    FUZZ_CHECK(result.value == 0.0);
    return 0;
  }
  if (std::isinf(expected)) {
    FUZZ_CHECK(result.outOfRange && result.value == expected);
  } else {
    FUZZ_CHECK(result.value == expected);
    FUZZ_CHECK(std::signbit(result.value) == std::signbit(expected));
  }
  return 0;
}
