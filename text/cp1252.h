#pragma once

// The edges of the program's byte strings: code page 1252 to and from UTF-8.

#include <string>
#include <string_view>

namespace vermatik {

// Every byte becomes its Unicode character as UTF-8. The five codes 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same number.
std::string Cp1252ToUtf8(std::string_view text);

// UTF-8 to code page 1252; a character 1252 has no code for, or a malformed sequence,
// becomes "?".
std::string Utf8ToCp1252(std::string_view text);

}  // namespace vermatik
