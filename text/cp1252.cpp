#include "text/cp1252.h"

#include <array>
#include <cstddef>

namespace vermatik {
namespace {

// Code points of 0x80..0x9F; the rest of 1252 equals Latin-1. The five undefined codes keep
// their own number so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kCodes80To9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

char32_t CodePointOf(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kCodes80To9F[byte - 0x80];
  return byte;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {  // 1252 has nothing beyond the Basic Multilingual Plane
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

constexpr char kUnknown = '?';

char ByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kCodes80To9F.size(); ++i) {
    if (kCodes80To9F[i] == cp) return static_cast<char>(0x80 + i);
  }
  return kUnknown;
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes one UTF-8 sequence at text[i]; advances i past it, or past the longest valid-looking
// start of a malformed one (so one "?" stands for each maximal ill-formed part).
// Returns false for a malformed sequence.
bool DecodeOne(std::string_view text, std::size_t& i, char32_t& cp) {
  const unsigned char lead = static_cast<unsigned char>(text[i++]);
  int more = 0;
  unsigned char low = 0x80;  // range of the second byte, excluding overlongs and surrogates
  unsigned char high = 0xBF;
  if (lead < 0x80) {
    cp = lead;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  for (int k = 0; k < more; ++k) {
    if (i >= text.size()) return false;
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (k == 0 ? (b < low || b > high) : !IsContinuation(b)) return false;
    cp = (cp << 6) | (b & 0x3F);
    ++i;
  }
  return true;
}

// Both directions pass ASCII through unchanged: copies the run at i, returns where it ends.
std::size_t AppendAscii(std::string& out, std::string_view text, std::size_t i) {
  std::size_t end = i;
  while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
  out.append(text.substr(i, end - i));
  return end;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = AppendAscii(out, text, 0); i < text.size(); i = AppendAscii(out, text, i)) {
    AppendUtf8(out, CodePointOf(static_cast<unsigned char>(text[i++])));
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = AppendAscii(out, text, 0); i < text.size(); i = AppendAscii(out, text, i)) {
    char32_t cp = 0;
    out += DecodeOne(text, i, cp) ? ByteOf(cp) : kUnknown;
  }
  return out;
}

}  // namespace vermatik
