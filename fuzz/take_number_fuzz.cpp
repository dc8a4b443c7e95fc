// The lenient reader of numbers in free text (batch lines, minute and second fields): every
// call returns and shortens a text that is not empty, so reading a line number by number ends;
// what is left is the tail of the text; TextToNumber is TakeNumber on a copy.

#include <cmath>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "text/number_conversion.h"
#include "text/take_number.h"

namespace {

bool IsStart(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ','; }

bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vermatik::TakeNumber;
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::string rest = text;
  const double value = TakeNumber(rest);
  FUZZ_CHECK(!std::isnan(value));
  FUZZ_CHECK(Same(value, vermatik::TextToNumber(text)));
  FUZZ_CHECK(text.empty() ? rest.empty() : rest.size() < text.size());
  if (text.find_first_of("0123456789") == std::string::npos) FUZZ_CHECK(value == 0.0);

  // The rest is the text's tail, except for the one comma that may have become a point and a
  // separator at its front that may have become a blank.
  if (!rest.empty()) {
    const std::string tail = text.substr(text.size() - rest.size());
    int commas = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == tail[i]) continue;
      if (tail[i] == ',' && rest[i] == '.') {
        ++commas;
      } else {
        FUZZ_CHECK(i == 0 && (tail[0] == ',' || tail[0] == '.') && rest[0] == ' ');
      }
    }
    FUZZ_CHECK(commas <= 1);
  }

  // A whole number that starts at once is read as the strict conversion reads it.
  const vermatik::NumberConversion strict = vermatik::ConvertNumber(text);
  if (!text.empty() && IsStart(text[0]) && strict.errorPos == 0) {
    FUZZ_CHECK(Same(value, strict.value));
    FUZZ_CHECK(rest.empty());
  }

  // Read until empty: each call takes at least one character.
  std::string line = text;
  std::size_t calls = 0;
  while (!line.empty()) {
    const std::size_t before = line.size();
    FUZZ_CHECK(!std::isnan(TakeNumber(line)));
    FUZZ_CHECK(line.size() < before);
    ++calls;
  }
  FUZZ_CHECK(calls <= size);
  return 0;
}
