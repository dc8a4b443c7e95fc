/*
 * Copies text byte by byte, turning control bytes (below 0x20, and 0x7F) into visible backslash
 * escapes.
 */
#include "text/shown_text.h"

namespace vermatik {

void AppendShown(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  constexpr unsigned char kDelete = 0x7F;
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would compare as negative and be escaped; as
    // unsigned they pass unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != kDelete) {
      out += c;
      continue;
    }
    out += '\\';
    switch (c) {
      case '\0':
        out += '0';
        break;
      case '\t':
        out += 't';
        break;
      case '\n':
        out += 'n';
        break;
      case '\r':
        out += 'r';
        break;
      default:
        out += 'x';
        // High nibble first, always two digits: 0x1B gives \x1B, 0x05 gives \x05.
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
  }
}

std::string ShownText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  AppendShown(shown, text);
  return shown;
}

}  // namespace vermatik
