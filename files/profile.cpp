#include "files/profile.h"

#include <cstddef>
#include <optional>
#include <span>

#include "files/file_names.h"
#include "files/ini_file.h"
#include "text/cp1252.h"
#include "text/number_conversion.h"
#include "text/real_to_text.h"
#include "text/text.h"

namespace vermatik {
namespace {

std::string profilePath;  // 1252, to show
std::string profileFile;  // as the file system spells it
// The reading of the profile that a ProfileReadScope holds; the scopes may nest.
std::optional<IniText> heldText;
int readScopes = 0;

// The buffer sizes the profile service is called with; one byte goes to the terminating zero.
constexpr std::size_t kTextBuffer = 254;
constexpr std::size_t kBoolBuffer = 6;

// GetPrivateProfileString on a reading of the file: the value, or the default when file,
// section or key is missing, cut to the buffer.
std::string ProfileText(const IniText& text, std::string_view section, std::string_view key,
                        std::string_view defaultValue, std::size_t bufferSize) {
  const std::optional<std::string> value = text.Value(section, key);
  return CutText(value ? std::string_view(*value) : defaultValue, bufferSize - 1);
}

std::string ProfileText(std::string_view section, std::string_view key,
                        std::string_view defaultValue, std::size_t bufferSize) {
  if (heldText) return ProfileText(*heldText, section, key, defaultValue, bufferSize);
  return ProfileText(IniText::Load(profileFile), section, key, defaultValue, bufferSize);
}

bool BoolOf(const std::string& value, bool defaultValue) {
  const std::string text = UpperCaseAnsi(value);
  if (text == "TRUE" || text == "1") return true;
  if (text == "FALSE" || text == "0") return false;
  return defaultValue;
}

// dir + "/" + name, without doubling the slash of the root directory; name is 1252, dir and
// the result are file-system paths.
std::string InDirectory(std::string dir, std::string_view name) {
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir + "/" + FileSystemName(name);
}

std::string PathOf(std::string_view name, const std::string& dir) {
  return StoredFileName(HasDriveLetter(name) ? FileSystemName(name) : InDirectory(dir, name));
}

void SetProfileFile(std::string path) {
  profilePath = CutText(Utf8ToCp1252(path));
  profileFile = std::move(path);
}

}  // namespace

const std::string& ProfilePath() { return profilePath; }

const std::string& ProfileFile() { return profileFile; }

bool ProfileExists() { return !profileFile.empty() && PathExists(profileFile); }

void SetProfilePath(std::string_view path) {
  profilePath = CutText(path);
  profileFile = FileSystemName(path);
}

void SelectProfile(std::string_view fileName) {
  std::string dir = CurrentDirectoryPath();
  SetProfileFile(PathOf(fileName, dir));

  // Both redirect keys come from the file just chosen, read once; its target's [Ini] is never
  // read.
  const IniText chosen = IniText::Load(profileFile);
  const std::string redirect = ProfileText(chosen, "Ini", "IniFile", "", kTextBuffer);
  const bool useWinDir = BoolOf(ProfileText(chosen, "Ini", "UseWinDir", "F", kBoolBuffer), false);
  if (!TrimBlanks(redirect).empty()) {
    if (useWinDir) dir = WindowsDirectoryPath();
    SetProfileFile(PathOf(redirect, dir));
  } else if (useWinDir && !HasDriveLetter(fileName)) {
    SetProfileFile(StoredFileName(InDirectory(WindowsDirectoryPath(), fileName)));
  }
}

ProfileReadScope::ProfileReadScope() {
  if (readScopes++ == 0) heldText = IniText::Load(profileFile);
}

ProfileReadScope::~ProfileReadScope() {
  if (--readScopes == 0) heldText.reset();
}

double ReadProfileReal(std::string_view section, std::string_view key, double defaultValue) {
  // "f" is no number, so a missing key gives the default.
  const NumberConversion number = ConvertNumber(ProfileText(section, key, "f", kTextBuffer));
  return number.errorPos == 0 && !number.outOfRange ? number.value : defaultValue;
}

std::string ProfileRealText(double value, std::int16_t decimals) {
  return RealToText(value, 1, decimals);
}

std::string_view ProfileBoolText(bool value) { return value ? "True" : "False"; }

bool WriteProfileReal(std::string_view section, std::string_view key, double value,
                      std::int16_t decimals) {
  return IniWrite(profileFile, section, key, ProfileRealText(value, decimals));
}

bool ReadProfileBool(std::string_view section, std::string_view key, bool defaultValue) {
  return BoolOf(ProfileText(section, key, "F", kBoolBuffer), defaultValue);
}

bool WriteProfileBool(std::string_view section, std::string_view key, bool value) {
  return IniWrite(profileFile, section, key, ProfileBoolText(value));
}

std::string ReadProfileString(std::string_view section, std::string_view key,
                              std::string_view defaultValue, std::size_t maxChars) {
  return ProfileText(section, key, defaultValue, maxChars + 1);
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
  return IniWrite(profileFile, section, key, value);
}

bool WriteProfileEntries(std::string_view section, std::initializer_list<ProfileEntry> entries) {
  return IniWrite(profileFile, section, std::span(entries.begin(), entries.size()));
}

}  // namespace vermatik
