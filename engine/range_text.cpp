/*
 * Builds a refusal text from the limits handed in, giving both the same number of decimals and
 * adding no separators itself.
 */
#include "engine/range_text.h"

#include "text/real_to_text.h"

namespace vermatik {

std::string RangeText(std::string_view start, double low, double high, std::string_view end,
                      int decimals, std::string_view between) {
  std::string text(start);
  AppendRealText(text, low, 1, decimals);
  text += between;
  AppendRealText(text, high, 1, decimals);
  text += end;
  return text;
}

}  // namespace vermatik
