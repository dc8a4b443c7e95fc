#pragma once

// The one current profile file and the typed values in it. Every read and write goes to the
// file at once; nothing is cached and nothing is reported (reads give their defaults).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vermatik {

// The full path of the current profile file (at most 255 bytes); empty until the first
// SelectProfile.
const std::string& ProfilePath();
void SetProfilePath(std::string_view path);  // for tests; cut to 255 bytes

// Makes fileName (normally a bare name such as "Vermatik.ini") the current profile file,
// relative to the current directory unless absolute, and follows the redirect of its section
// [Ini] one level: IniFile names the file to use instead, UseWinDir=True makes names that are
// not absolute relative to the Windows directory. Does not check that the file exists.
void SelectProfile(std::string_view fileName);

// A value that is not wholly a number (a decimal comma, other text, empty, out of range) or is
// missing gives defaultValue.
double ReadProfileReal(std::string_view section, std::string_view key, double defaultValue);
// Writes RealToText(value, 1, decimals): negative decimals drop trailing zeros.
bool WriteProfileReal(std::string_view section, std::string_view key, double value,
                      std::int16_t decimals);

// TRUE or 1 (any case) is true, FALSE or 0 is false, anything else gives defaultValue; only
// the first 5 characters of the value count.
bool ReadProfileBool(std::string_view section, std::string_view key, bool defaultValue);
// Writes "True" or "False".
bool WriteProfileBool(std::string_view section, std::string_view key, bool value);

// At most maxChars characters of the value, or of defaultValue when the key is missing.
inline constexpr std::size_t kProfileTextChars = 253;
std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue,
                              std::size_t maxChars = kProfileTextChars);
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);

}  // namespace vermatik
