#pragma once

// The project's own private-profile service: [Section] and Key=Value text files, names compared
// case-insensitively, every other line kept byte for byte on write.

#include <optional>
#include <string>
#include <string_view>

namespace vermatik {

// The value of key in [section] of the file at path (a 1252 name), or nullopt when the file,
// the section or the key is missing.
std::optional<std::string> IniRead(std::string_view path, std::string_view section,
                                   std::string_view key);

// Sets key in [section], creating the file, the section and the key as needed. Atomic (a
// temporary file in the same directory renamed over the original, permissions kept); false,
// with the file untouched, when it cannot be written.
bool IniWrite(std::string_view path, std::string_view section, std::string_view key,
              std::string_view value);

}  // namespace vermatik
