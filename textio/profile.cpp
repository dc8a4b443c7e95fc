#include "textio/profile.h"

#include <cstddef>

#include "textio/file_names.h"
#include "textio/ini_file.h"
#include "textio/number_conversion.h"
#include "textio/real_to_text.h"
#include "textio/text.h"

namespace vermatik {
namespace {

std::string profile_path;

// The buffer sizes the profile service is called with; one byte goes to the terminating zero.
constexpr std::size_t kTextBuffer = 254;
constexpr std::size_t kBoolBuffer = 6;

// GetPrivateProfileString: the value, or the default when file, section or key is missing,
// cut to the buffer.
std::string ProfileText(std::string_view section, std::string_view key,
                        std::string_view defaultValue, std::size_t bufferSize) {
  const std::optional<std::string> value = IniRead(profile_path, section, key);
  return CutText(value ? std::string_view(*value) : defaultValue, bufferSize - 1);
}

// dir + "/" + name, without doubling the slash of the root directory.
std::string InDirectory(std::string dir, std::string_view name) {
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir + "/" + std::string(name);
}

std::string PathOf(std::string_view name, const std::string& dir) {
  return HasDriveLetter(name) ? ShortFileName(name) : ShortFileName(InDirectory(dir, name));
}

}  // namespace

const std::string& ProfilePath() { return profile_path; }

void SetProfilePath(std::string_view path) { profile_path = CutText(path); }

void SelectProfile(std::string_view fileName) {
  std::string dir = CurrentDirectory();
  SetProfilePath(PathOf(fileName, dir));

  // Both redirect keys come from the file just chosen; its target's [Ini] is never read.
  const bool redirected = !TrimBlanks(ReadProfileString("Ini", "IniFile", "")).empty();
  const bool useWinDir = ReadProfileBool("Ini", "UseWinDir", false);
  if (redirected) {
    if (useWinDir) dir = WindowsDirectory();
    SetProfilePath(PathOf(ReadProfileString("Ini", "IniFile", ""), dir));
  } else if (useWinDir && !HasDriveLetter(fileName)) {
    SetProfilePath(ShortFileName(InDirectory(WindowsDirectory(), fileName)));
  }
}

double ReadProfileReal(std::string_view section, std::string_view key, double defaultValue) {
  // "f" is no number, so a missing key gives the default.
  const NumberConversion number = ConvertNumber(ProfileText(section, key, "f", kTextBuffer));
  return number.errorPos == 0 && !number.outOfRange ? number.value : defaultValue;
}

bool WriteProfileReal(std::string_view section, std::string_view key, double value,
                      std::int16_t decimals) {
  return IniWrite(profile_path, section, key, RealToText(value, 1, decimals));
}

bool ReadProfileBool(std::string_view section, std::string_view key, bool defaultValue) {
  const std::string text = UpperCaseAnsi(ProfileText(section, key, "F", kBoolBuffer));
  if (text == "TRUE" || text == "1") return true;
  if (text == "FALSE" || text == "0") return false;
  return defaultValue;
}

bool WriteProfileBool(std::string_view section, std::string_view key, bool value) {
  return IniWrite(profile_path, section, key, value ? "True" : "False");
}

std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue, std::size_t maxChars) {
  return ProfileText(section, key, defaultValue, maxChars + 1);
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
  return IniWrite(profile_path, section, key, value);
}

}  // namespace vermatik
