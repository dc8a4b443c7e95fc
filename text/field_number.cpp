/*
 * Converts a typed field strictly, and a second time only after a comma has been patched in a
 * local copy.
 */
#include "text/field_number.h"

#include <string>

namespace vermatik {

NumberConversion ConvertFieldText(std::string_view text) {
  std::string field(text.substr(0, kFieldNumberChars));
  NumberConversion result;
  if (field.empty()) {
    result.errorPos = 1;
    return result;
  }
  result = ConvertNumber(field);
  const auto at = static_cast<std::size_t>(result.errorPos) - 1;
  // For "1,5" errorPos is 2 and at is 1; for "12E" at equals field.size(), hence the bound.
  if (result.errorPos > 0 && at < field.size() && field[at] == ',') {
    field[at] = '.';
    result = ConvertNumber(field);
  }
  if (result.outOfRange) {  // the callers cannot store it: bad input like any other
    result.value = 0.0;
    result.errorPos = 1;
  }
  return result;
}

}  // namespace vermatik
