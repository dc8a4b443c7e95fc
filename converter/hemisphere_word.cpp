/*
 * Recognises a German or English compass word at the start of a text and gives its letter, N, S, E
 * or W, with the number of bytes it takes. The letters are folded into a small stack buffer, then
 * compared as a whole with a fixed table, so "Nab" is not read as N. StandingHemisphereAt builds
 * on HemisphereWordAt and also checks what follows the word. A default HemisphereWord means no
 * match.
 */
#include "converter/hemisphere_word.h"

#include <array>

namespace vermatik {
namespace {

struct Spelling {
  std::string_view word;  // lower case, ü and ö as ue and oe
  char hemisphere;
};

// Entries must be in folded form, or no input can match them.
constexpr std::array kSpellings = {
    Spelling{"n", 'N'},        Spelling{"nord", 'N'},   Spelling{"norden", 'N'},
    Spelling{"north", 'N'},    Spelling{"noerdl", 'N'}, Spelling{"noerdlich", 'N'},
    Spelling{"s", 'S'},        Spelling{"sued", 'S'},   Spelling{"sueden", 'S'},
    Spelling{"south", 'S'},    Spelling{"suedl", 'S'},  Spelling{"suedlich", 'S'},
    Spelling{"e", 'E'},        Spelling{"east", 'E'},   Spelling{"o", 'E'},
    Spelling{"ost", 'E'},      Spelling{"osten", 'E'},  Spelling{"oestl", 'E'},
    Spelling{"oestlich", 'E'}, Spelling{"w", 'W'},      Spelling{"west", 'W'},
    Spelling{"westen", 'W'},   Spelling{"westl", 'W'},  Spelling{"westlich", 'W'},
};
// Sizes the buffer and the cut-off below, so a longer spelling needs it raised.
constexpr std::size_t kLongest = 9;  // "noerdlich"

// ü and ö, upper or lower case, in UTF-8 (two bytes) and code page 1252 (one): the byte
// count and the letter it stands for ('u' or 'o'), 0 for anything else.
std::size_t Umlaut(std::string_view s, std::size_t k, char& vowel) {
  const auto byte = [&](std::size_t i) {
    // Past the end reads as 0, so a lone 0xC3 at the end is no umlaut.
    return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u;
  };
  const unsigned b = byte(k);
  if (b == 0xFC || b == 0xDC) {
    vowel = 'u';
    return 1;
  }
  if (b == 0xF6 || b == 0xD6) {
    vowel = 'o';
    return 1;
  }
  if (b == 0xC3) {
    const unsigned next = byte(k + 1);
    if (next == 0xBC || next == 0x9C) {
      vowel = 'u';
      return 2;
    }
    if (next == 0xB6 || next == 0x96) {
      vowel = 'o';
      return 2;
    }
  }
  return 0;
}

}  // namespace

HemisphereWord HemisphereWordAt(std::string_view s) {
  char folded[kLongest + 1];
  std::size_t length = 0;
  std::size_t k = 0;
  // Letters up to one more than the longest spelling: a longer word names none.
  while (k < s.size() && length <= kLongest) {
    const char c = s[k];
    char vowel = '\0';
    if (c >= 'a' && c <= 'z') {
      folded[length++] = c;
      ++k;
    } else if (c >= 'A' && c <= 'Z') {
      folded[length++] = static_cast<char>(c - 'A' + 'a');
      ++k;
    } else if (const std::size_t bytes = Umlaut(s, k, vowel); bytes > 0) {
      // An umlaut takes two places: at length 9 it would overrun the ten.
      if (length + 2 > kLongest + 1) return {};
      folded[length++] = vowel;
      folded[length++] = 'e';
      k += bytes;
    } else {
      break;
    }
  }
  if (length == 0 || length > kLongest) return {};
  const std::string_view word(folded, length);
  for (const Spelling& spelling : kSpellings) {
    if (spelling.word != word) continue;
    const bool point = k < s.size() && s[k] == '.' &&
                       !(k + 1 < s.size() && s[k + 1] >= '0' && s[k + 1] <= '9');
    // The length counts input bytes, not folded letters: "südl." in UTF-8 gives 6. In "N.5" the
    // point stays with the number.
    return {spelling.hemisphere, k + (point ? 1 : 0)};
  }
  return {};
}

HemisphereWord StandingHemisphereAt(std::string_view s) {
  const HemisphereWord word = HemisphereWordAt(s);
  const auto digit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  std::size_t e = word.length;
  if (word.hemisphere == '\0' || e == s.size() ||
      std::string_view(" \t;,").find(s[e]) != std::string_view::npos) {
    return word;
  }
  // "N-.5" passes, as a digit follows sign and point; "N-Mast" does not.
  if (s[e] == '-' || s[e] == '+') ++e;
  if (e < s.size() && s[e] == '.') ++e;
  return digit(e) ? word : HemisphereWord{};
}

}  // namespace vermatik
