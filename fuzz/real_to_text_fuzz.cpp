// The one formatter for reals, over any double, width and decimals: never longer than 255,
// blanks in front then one number in fixed point (or NaN, Inf, -Inf), as many decimals as
// asked (at most 18; fewer only where trailing zeros are dropped), and within half a unit of
// the last shown decimal of the value; the same text as the reference on decimal strings.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tests/support/text_oracles.h"
#include "text/real_to_text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vermatik::fuzz::FuzzInput input(data, size);
  const double x = input.Double();
  // Mostly the widths and decimals callers use; now and then any int.
  const bool anyInt = input.Byte() == 0xFF;
  const int width = anyInt ? input.Int32() : static_cast<int>(input.Byte() % 40) - 4;
  const int decimals = anyInt ? input.Int32() : static_cast<int>(input.Byte() % 48) - 24;

  const std::string text = vermatik::RealToText(x, width, decimals);
  FUZZ_CHECK(text == vermatik::oracle::RealToTextByDecimalDigits(x, width, decimals));
  FUZZ_CHECK(text.size() <= 255);
  const std::size_t blanks = text.find_first_not_of(' ');
  const std::string body = blanks == std::string::npos ? "" : text.substr(blanks);
  const bool cut = text.size() == 255;
  const std::size_t wanted = static_cast<std::size_t>(std::clamp(width, 0, 255));

  if (std::isnan(x) || std::isinf(x)) {
    FUZZ_CHECK(body == (std::isnan(x) ? "NaN" : x < 0 ? "-Inf" : "Inf"));
    FUZZ_CHECK(text.size() == std::max(wanted, body.size()));
    return 0;
  }

  // Sign, integer digits without a leading zero, then the point and the decimals.
  FUZZ_CHECK(!body.empty());
  std::size_t i = 0;
  if (body[0] == '-') ++i;
  FUZZ_CHECK((x < 0) == (i == 1));
  const std::size_t intStart = i;
  while (i < body.size() && IsDigit(body[i])) ++i;
  FUZZ_CHECK(i > intStart);
  FUZZ_CHECK(body[intStart] != '0' || i == intStart + 1);
  std::size_t decimalsShown = 0;
  if (i < body.size()) {
    FUZZ_CHECK(body[i] == '.');
    const std::size_t point = i++;
    while (i < body.size() && IsDigit(body[i])) ++i;
    decimalsShown = i - point - 1;
  }
  FUZZ_CHECK(i == body.size());
  if (cut) return 0;  // 1e235 and more: the digits go on past 255

  const int d = std::min(std::abs(decimals == INT32_MIN ? INT32_MAX : decimals), 18);
  if (decimals >= 0) {
    FUZZ_CHECK(decimalsShown == static_cast<std::size_t>(d));
    FUZZ_CHECK(text.size() == std::max(wanted, body.size()));
  } else {
    FUZZ_CHECK(decimalsShown <= static_cast<std::size_t>(d));
    if (decimalsShown > 0) FUZZ_CHECK(body.back() != '0');
    FUZZ_CHECK(body.back() != '.');
    FUZZ_CHECK(text.size() <= std::max(wanted, body.size() + d + 1));
  }

  // Half a unit of the last decimal, and for the 18 significant digits and the reading back
  // a few units of the double's last place.
  const double shown = std::strtod(body.c_str(), nullptr);
  const double tolerance = 0.5 * std::pow(10.0, -d) * (1 + 1e-9) + std::fabs(x) * 1e-15;
  FUZZ_CHECK(std::fabs(shown - x) <= tolerance);
  return 0;
}
