#pragma once

// The project's own private-profile service: [Section] and Key=Value text files, names compared
// case-insensitively, every other line kept byte for byte on write. Paths are file-system
// paths (the bytes handed to the kernel), of any length.
//
// Reading follows GetPrivateProfileString: leading blanks of a line are skipped; "[" starts a
// section header whose name runs to the last "]" of the line; ";" starts a comment; a key line
// is name "=" value, split at the first "=". Blanks (space, tab) around section names, key
// names and values are removed, and a value enclosed in matching double or single quotes loses
// them. Lines without "=", text before the first section, blank lines and comments are never
// keys. With duplicate keys or sections the first key in file order within a section of the
// name wins. A line ends at CR LF, LF or CR; a UTF-8 byte-order mark at the start of the file
// is no part of its first line (and stays in the file on write).

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vermatik {

// A profile's bytes read once, for any number of look-ups: the first look-up in a section
// passes over the bytes once and keeps where each key of that section is, so a start-up's
// look-ups cost one pass per section, and a file of 100 MB costs its size in memory once (and
// the keys of the sections looked up).
class IniText {
 public:
  IniText() = default;
  // The file at path; a missing, unreadable or non-regular file reads as empty (every key
  // missing), and so does one larger than 256 MiB. Pipes and devices are refused without
  // blocking on them.
  static IniText Load(const std::string& path);

  // The value of key in [section], or nullopt when the section or the key is missing. A key
  // written "Key=" is present with an empty value.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;

 private:
  std::optional<std::string> LookUp(std::string_view section, std::string_view key) const;

  // Per section name in upper case: per key name in upper case, where its value begins and
  // where its line ends in content_, for the first key of the name.
  using Keys = std::unordered_map<std::string, std::pair<std::size_t, std::size_t>>;
  std::string content_;
  std::shared_ptr<std::unordered_map<std::string, Keys>> sections_ =
      std::make_shared<std::unordered_map<std::string, Keys>>();
};

// IniText::Load(path).Value(section, key).
std::optional<std::string> IniRead(const std::string& path, std::string_view section,
                                   std::string_view key);

struct IniEntry {
  std::string_view key;
  std::string value;
};

// Sets every entry's key in [section], creating the file, the section and the keys as needed,
// with one reading of the file and one replacement of it: the file then holds all the old
// values or all the new ones, never some of each. An existing key (the one IniText finds) gets
// its new value in place, a new key goes after the last non-blank line of the first section of
// the name, a new section at the end of the file. A new file gets CR LF line ends, an existing
// one keeps the style of its first line end.
//
// The write takes the profile's lock (files/profile_lock.h) that every writer of this program
// honours, waiting a few seconds at most, and reads the file only once it holds the lock, so a
// key written meanwhile by another of this program's writers is kept. The new text goes to a
// temporary file in the same directory, created with no more access than the old file grants
// (its owner, group and mode are set before any byte is written), synced, and renamed over the
// original; a symbolic link is written through, so the link stays, where the kernel's
// fs.protected_symlinks rule lets it be followed (whatever the setting): never another user's
// link in a sticky world-writable directory, unless it is the directory owner's.
//
// False, with the file untouched, when it cannot be written: a file without any write bit (for
// root too), one this user may not write or read, one larger than 256 MiB, a link that may not
// be followed, a directory or other non-regular file, a
// missing or read-only directory, a full disk, a lock held too long, or names and values that
// the file could not hold (line breaks, an empty name, a key with "=" or beginning with ";" or
// "[").
bool IniWrite(const std::string& path, std::string_view section, std::span<const IniEntry> entries);
bool IniWrite(const std::string& path, std::string_view section, std::string_view key,
              std::string_view value);

}  // namespace vermatik
