#include "converter/parsed_line.h"

namespace vermatik {

std::string QuotedWord(std::string_view word) {
  constexpr std::size_t kShown = 40;  // enough to find the word in its line
  std::string q = "\"";
  q.append(word.substr(0, kShown));
  if (word.size() > kShown) q += "...";
  return q + "\"";
}

}  // namespace vermatik
