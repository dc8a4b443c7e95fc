#include "converter/point_name.h"

#include <algorithm>

#include "converter/line_cursor.h"
#include "converter/line_fields.h"
#include "converter/line_marks.h"

namespace vermatik {

int NumbersAfterFirstWord(std::string_view s) {
  using reading::IsBlank;
  using reading::IsDigit;
  int numbers = 0;
  std::size_t k = 0;
  while (k < s.size() && !IsBlank(s[k])) ++k;
  while (k < s.size()) {
    while (k < s.size() && IsBlank(s[k])) ++k;
    const std::size_t begin = k;
    while (k < s.size() && !IsBlank(s[k])) ++k;
    if (k > begin &&
        (IsDigit(s[begin]) || ((s[begin] == '-' || s[begin] == '+' || s[begin] == '.') &&
                               begin + 1 < k && IsDigit(s[begin + 1])))) {
      ++numbers;
    }
  }
  return numbers;
}

namespace reading {

std::size_t TakeId(std::string_view line, std::size_t k, const LineShape& shape, ParsedLine& out,
                   std::size_t& wordEnd) {
  wordEnd = 0;
  if (const std::size_t e = line[k] == '"' ? ClosingQuote(line, k) : std::string_view::npos;
      e != std::string_view::npos) {
    // A name in quotes, as RFC 4180 has it, up to its closing quote and the separator after.
    std::size_t after = e + 1;
    while (after < line.size() && line[after] == ' ') ++after;
    if (after == line.size() || IsBlank(line[after - 1]) || IsFieldSeparator(line[after])) {
      out.id = line.substr(k, e + 1 - k);
      return after < line.size() && IsFieldSeparator(line[after]) ? after + 1 : after;
    }
  }
  const std::string_view s = line.substr(k);
  // Of a semicolon and a tab, the one that ends the name comes first: a tab-separated line
  // may pass text with semicolons (Haus 7<TAB>48.5<TAB>11.25<TAB>a;b;c). Names hold commas.
  const bool tabFirst = s.find('\t') < s.find(';');
  for (const char separator : {tabFirst ? '\t' : ';', tabFirst ? ';' : '\t', ','}) {
    const std::size_t at = s.find(separator);
    if (at == std::string_view::npos) continue;
    // Where the numbers after the first word have decimal commas, no comma separates.
    if (separator == ',' &&
        DecideDecimalComma(s.substr(std::min(s.find_first_of(" \t"), s.size())))) {
      break;
    }
    const auto more = static_cast<int>(std::count(s.begin() + at + 1, s.end(), separator));
    if (more + 1 < shape.required) continue;
    std::string_view name = s.substr(0, at);
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    if (NumbersAfterFirstWord(name) >= shape.required) {
      wordEnd = k;
      while (wordEnd < line.size() && !IsBlank(line[wordEnd])) ++wordEnd;
    }
    out.id = name;
    return k + at + 1;
  }
  const std::size_t begin = k;
  while (k < line.size() && !IsHardSeparator(line[k]) && line[k] != ',') ++k;
  out.id = line.substr(begin, k - begin);
  // The separator that ends the name (P1;48.5 11.25): a second one would leave an empty field.
  std::size_t e = k;
  while (e < line.size() && line[e] == ' ') ++e;
  return e < line.size() && (line[e] == ';' || line[e] == ',') ? e + 1 : k;
}

}  // namespace reading

}  // namespace vermatik
