#include "files/system_profile.h"

#include <optional>
#include <string>
#include <string_view>

#include "files/file_names.h"
#include "files/ini_file.h"

namespace vermatik {
namespace {

// GetProfileInt's reading: the leading integer of the value, 0 when there is none.
long ProfileInt(const std::optional<std::string>& value, long missing) {
  if (!value) return missing;
  std::string_view text = *value;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  long result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Only zero or nonzero matters; stop growing before the value could overflow.
    if (result < 1000000) result = result * 10 + (c - '0');
  }
  return negative ? -result : result;
}

}  // namespace

void InitFileNames() {
  const std::string winIni = StoredFileName(WindowsDirectoryPath() + "/win.ini");  // or WIN.INI
  SetUseLongNames(ProfileInt(IniRead(winIni, "ZelvinorPrograms", "UseLFN"), 1) != 0);
}

}  // namespace vermatik
