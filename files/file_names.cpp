/*
 * Translates between 1252 names and the bytes the file system holds, and finds an existing file
 * when only the letter case of its last component differs. A 1252 name goes through
 * FileSystemName, StoredFileName searches the directory with the resulting path, and ShortFileName
 * carries the answer back to 1252; the existence test and the backup build on these. The
 * process-wide useLongNames switch turns off the search but not the conversion.
 */
#include "files/file_names.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "text/cp1252.h"

namespace vermatik {
namespace {

bool useLongNames = true;

// Letter case folding of code page 1252: ASCII, the Latin-1 letters (not the multiplication
// and division signs) and the four pairs 1252 adds (S/Z caron, OE, Y diaeresis).
unsigned char FoldCase(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  // Stops at 222 because 223 has no capital in 1252; 196 becomes 228.
  if (c >= 192 && c <= 222 && c != 215) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 138:
      return 154;
    case 140:
      return 156;
    case 142:
      return 158;
    case 159:
      return 255;
    default:
      return c;
  }
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // Folding maps one byte to one byte, so names of different length can never match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

bool UseLongNames() { return useLongNames; }

void SetUseLongNames(bool on) { useLongNames = on; }

std::string WindowsDirectoryPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A variable that is set but empty counts as unset, here and for HOME.
  if (config != nullptr && *config != '\0') return WithoutTrailingSlash(config);
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    const passwd* user = ::getpwuid(::getuid());
    home = user != nullptr ? user->pw_dir : "";
  }
  std::string base = WithoutTrailingSlash(home);
  // A home of "/" would otherwise give "//.config".
  if (base == "/") base.clear();
  return base + "/.config";
}

std::string WindowsDirectory() { return Utf8ToCp1252(WindowsDirectoryPath()); }

std::string CurrentDirectoryPath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::current_path(error);
  if (error) return ".";
  return WithoutTrailingSlash(path.string());
}

std::string CurrentDirectory() { return Utf8ToCp1252(CurrentDirectoryPath()); }

bool HasDriveLetter(std::string_view name) { return !name.empty() && name.front() == '/'; }

std::string FileSystemName(std::string_view name) { return Cp1252ToUtf8(name); }

std::string StoredFileName(std::string_view path) {
  std::string result(path);
  if (!useLongNames || path.empty()) return result;
  struct stat info;
  // An exact match wins without listing the directory. lstat also counts a dangling link as
  // present, and errors other than ENOENT leave the name as it is.
  if (::lstat(result.c_str(), &info) == 0 || errno != ENOENT) return result;

  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Letter case is compared in 1252: a name it cannot spell matches only itself.
  const std::string last1252 = Utf8ToCp1252(last);
  // A path ending in "/" has no last component to search for.
  if (last.empty() || Cp1252ToUtf8(last1252) != last) return result;
  const std::string directory =
      slash == std::string_view::npos ? "." : std::string(path.substr(0, slash == 0 ? 1 : slash));

  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return result;
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    const std::string in1252 = Utf8ToCp1252(entryName);
    // An entry that does not survive the round trip is skipped, as its 1252 form could match a
    // name it does not really have.
    if (Cp1252ToUtf8(in1252) != entryName) continue;
    if (!EqualIgnoringCase(in1252, last1252)) continue;
    // readdir gives no fixed order, so taking the smallest keeps the result stable: "GEO.DAT" wins
    // over "geo.dat".
    if (!found || entryName < *found) found = std::string(entryName);
  }
  ::closedir(listing);
  if (!found) return result;
  // Keeps the directory part with its slash: "/out/geo.dat" is cut to "/out/" before the stored
  // "GEO.DAT" is added.
  result.resize(slash == std::string_view::npos ? 0 : slash + 1);
  return result + *found;
}

std::string ShortFileName(std::string_view name) {
  if (!useLongNames || name.empty()) return std::string(name);
  const std::string stored = FileSystemName(name);
  const std::string found = StoredFileName(stored);
  if (found == stored) return std::string(name);
  // Only the last component changed; the rest stays as the caller wrote it.
  const std::size_t slash = name.rfind('/');
  // Searched anew because the UTF-8 path can be longer than the 1252 name, so offsets in one do
  // not fit the other.
  const std::size_t storedSlash = found.rfind('/');
  return std::string(name.substr(0, slash == std::string_view::npos ? 0 : slash + 1)) +
         Utf8ToCp1252(storedSlash == std::string::npos ? found : found.substr(storedSlash + 1));
}

std::string PrepareLongFile(std::string_view name) { return ShortFileName(name); }

bool PathExists(const std::string& path) {
  struct stat info;
  // errno is read only after stat has failed. stat follows links, so a dangling one counts as
  // absent.
  return ::stat(StoredFileName(path).c_str(), &info) == 0 || errno == EACCES;
}

bool FileExists(std::string_view name) { return PathExists(FileSystemName(name)); }

std::string BackupName(std::string_view name, std::string_view ext) {
  if (!ext.empty() && ext.front() == '*') ext.remove_prefix(1);
  const std::size_t dot = ext.find('.');
  // With the star gone, "OLD.DAT" has its dot at 3 and is taken whole, while ".bak" has it at 0
  // and "bak" has none.
  if (dot != std::string_view::npos && dot >= 1) return std::string(ext);  // a whole file name

  const std::size_t slash = name.rfind('/');
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  // This dot may lie in a directory: in "/tmp/dir.d/file" it is at 8, before the component's start
  // at 11, so nothing is cut off.
  const std::size_t lastDot = name.rfind('.');
  // A leading dot makes a hidden name, not an extension.
  std::string result(
      name.substr(0, lastDot != std::string_view::npos && lastDot > start ? lastDot : name.size()));
  if (dot == std::string_view::npos) result += '.';
  result += ext;
  return result;
}

bool MakeBackup(std::string_view name, std::string_view ext) {
  if (!FileExists(name)) return false;
  // The rename needs the stored spelling, which may differ in case from the name given.
  const std::string source = FileSystemName(ShortFileName(name));
  // Only the entry itself counts: /dev/stdout is a link that must never be moved away.
  struct stat sourceInfo;
  if (::lstat(source.c_str(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) return false;

  // The target is looked up too, so an existing "GEO.BAK" is replaced instead of gaining a
  // "GEO.bak" beside it.
  const std::string target = FileSystemName(ShortFileName(BackupName(name, ext)));
  struct stat targetInfo;
  if (::lstat(target.c_str(), &targetInfo) == 0) {
    if (!S_ISREG(targetInfo.st_mode)) return false;
    // Renaming a file onto itself would succeed and leave no backup of what is then emptied.
    if (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino)
      return false;
  } else if (errno != ENOENT) {
    // Only a target known to be absent may be created; after any other error its kind is unknown.
    return false;
  }
  // rename() replaces an old backup atomically, so it survives when the rename fails.
  return std::rename(source.c_str(), target.c_str()) == 0;
}

}  // namespace vermatik
