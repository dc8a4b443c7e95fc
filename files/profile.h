#pragma once

// The one current profile file and the typed values in it. Every write goes to the file at
// once; reads too, except inside a ProfileReadScope, where the file is read and parsed once
// for all of them. Nothing is reported (reads give their defaults).

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "files/ini_file.h"

namespace vermatik {

// The full path of the current profile file as a 1252 text to show (at most 255 bytes); empty
// until the first SelectProfile.
const std::string& ProfilePath();
// The same path as the file system spells it, whole: this is the file that is read and
// written, whatever the length or the characters of the directories above it.
const std::string& ProfileFile();
// True when the current profile file is there (also when it may not be opened).
bool ProfileExists();
void SetProfilePath(std::string_view path);  // for tests: a 1252 path

// Makes fileName (normally a bare name such as "Vermatik.ini") the current profile file,
// relative to the current directory unless absolute, and follows the redirect of its section
// [Ini] one level: IniFile names the file to use instead, UseWinDir=True makes names that are
// not absolute relative to the Windows directory. Does not check that the file exists.
void SelectProfile(std::string_view fileName);

// While an object lives, the reads below take the current profile as it was when the object
// was made: the file is read once, not once per key (start-up reads its settings so). A write
// or another SelectProfile meanwhile is not seen by them.
class ProfileReadScope {
 public:
  ProfileReadScope();
  ~ProfileReadScope();
  ProfileReadScope(const ProfileReadScope&) = delete;
  ProfileReadScope& operator=(const ProfileReadScope&) = delete;
};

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

// The texts the typed writes put into the file.
std::string ProfileRealText(double value, std::int16_t decimals);
std::string_view ProfileBoolText(bool value);

// One key of WriteProfileEntries and its text.
using ProfileEntry = IniEntry;
// Writes every entry into [section] with one reading and one replacement of the file, so the
// file holds all the old values or all the new ones, whatever happens on the way (a full disk,
// a kill). True when all were written.
bool WriteProfileEntries(std::string_view section, std::initializer_list<ProfileEntry> entries);

}  // namespace vermatik
