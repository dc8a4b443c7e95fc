/*
 * Pads, trims, upper-cases and cuts byte strings; the string-returning helpers cap length through
 * CutText, while ReplaceSharpS edits its argument and caps it itself.
 */
#include "text/text.h"

#include <algorithm>
#include <utility>

namespace vermatik {

std::string CutText(std::string_view s, std::size_t limit) {
  return std::string(s.substr(0, std::min(limit, s.size())));
}

std::string PadRight(std::string_view s, int width) {
  std::string result = CutText(s);
  // Clamping before the cast keeps a negative width from becoming a huge size.
  const std::size_t target = static_cast<std::size_t>(std::clamp(width, 0, int{kMaxText}));
  if (result.size() < target) result.append(target - result.size(), ' ');
  return result;
}

std::string TrimBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(' ');
  // Trimming precedes the cut, so leading blanks use up none of the 255 bytes.
  return CutText(s.substr(first, last - first + 1));
}

unsigned char UpperCaseAnsi(unsigned char c) {
  return (c >= 97 && c <= 122) || (c >= 224 && c <= 254) ? static_cast<unsigned char>(c - 32) : c;
}

std::string UpperCaseAnsi(std::string_view s) {
  std::string result = CutText(s);
  for (char& c : result) c = static_cast<char>(UpperCaseAnsi(static_cast<unsigned char>(c)));
  return result;
}

void ReplaceSharpS(std::string& s) {
  constexpr char kSharpS = '\xDF';
  if (s.find(kSharpS) == std::string::npos) {
    if (s.size() > kMaxText) s.resize(kMaxText);
    return;
  }
  std::string result;
  result.reserve(kMaxText);
  for (char c : s) {
    if (c == kSharpS) {
      result += "ss";
    } else {
      result += c;
    }
    // An "ss" added at 254 bytes makes 256, so the loop can overshoot by one; the resize below
    // drops that byte.
    if (result.size() >= kMaxText) break;
  }
  if (result.size() > kMaxText) result.resize(kMaxText);
  s = std::move(result);
}

}  // namespace vermatik
