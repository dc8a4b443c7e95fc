// The text rule of a validated number field: only the first 49 characters count, a failure
// gives 0 with a position inside the field (or one past it), one decimal comma is accepted, and
// a success is always a finite number the callers can store.

#include <cmath>
#include <string>

#include "fuzz/fuzz_support.h"
#include "text/field_number.h"
#include "text/number_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vermatik::ConvertFieldText;
  using vermatik::kFieldNumberChars;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const vermatik::NumberConversion result = ConvertFieldText(text);
  const std::string field = text.substr(0, kFieldNumberChars);

  const vermatik::NumberConversion cut = ConvertFieldText(field);
  FUZZ_CHECK(cut.errorPos == result.errorPos);
  FUZZ_CHECK(cut.value == result.value || (std::isnan(cut.value) && std::isnan(result.value)));

  FUZZ_CHECK(result.errorPos >= 0);
  FUZZ_CHECK(static_cast<std::size_t>(result.errorPos) <= field.size() + 1);
  if (field.empty()) FUZZ_CHECK(result.errorPos == 1);
  if (result.errorPos != 0) {
    FUZZ_CHECK(result.value == 0.0);
    return 0;
  }
  FUZZ_CHECK(std::isfinite(result.value));
  FUZZ_CHECK(!result.outOfRange);

  // The success is the strict conversion of the field, with at most its first comma a point.
  std::string pointed = field;
  if (const std::size_t comma = pointed.find(','); comma != std::string::npos) {
    pointed[comma] = '.';
    FUZZ_CHECK(pointed.find(',') == std::string::npos);
  }
  const vermatik::NumberConversion strict = vermatik::ConvertNumber(pointed);
  FUZZ_CHECK(strict.errorPos == 0);
  FUZZ_CHECK(strict.value == result.value);
  return 0;
}
