#pragma once

// The project's own private-profile service: [Section] and Key=Value text files, names compared
// case-insensitively, every other line kept byte for byte on write.
//
// Reading follows GetPrivateProfileString: leading blanks of a line are skipped; "[" starts a
// section header whose name runs to the last "]" of the line; ";" starts a comment; a key line
// is name "=" value, split at the first "=". Blanks (space, tab) around section names, key
// names and values are removed, and a value enclosed in matching double or single quotes loses
// them. Lines without "=", text before the first section, blank lines and comments are never
// keys. With duplicate keys or sections the first key in file order within a section of the
// name wins. CR LF and LF line ends are read alike.

#include <optional>
#include <string>
#include <string_view>

namespace vermatik {

// The value of key in [section] of the file at path (a 1252 name), or nullopt when the file,
// the section or the key is missing. A key written "Key=" is present with an empty value.
std::optional<std::string> IniRead(std::string_view path, std::string_view section,
                                   std::string_view key);

// Sets key in [section], creating the file, the section and the key as needed: an existing key
// (the one IniRead finds) gets the new value in place, a new key goes after the last non-blank
// line of the first section of the name, a new section at the end of the file. A new file gets
// CR LF line ends, an existing one keeps the style of its first line end.
// Atomic: a temporary file in the same directory, synced, renamed over the original with its
// permissions (and owner where allowed) kept; a symbolic link is written through, so the link
// stays. False, with the file untouched, when it cannot be written: a read-only or unreadable
// file, a directory or other non-regular file, a missing or read-only directory, a full disk,
// or names and values that the file could not hold (line breaks, an empty name, a key with
// "=" or beginning with ";" or "[").
bool IniWrite(std::string_view path, std::string_view section, std::string_view key,
              std::string_view value);

}  // namespace vermatik
