#pragma once

// File names are code page 1252 byte strings; they become UTF-8 only when handed to the file
// system (FileSystemName). A name "with a drive letter" is an absolute path.

#include <string>
#include <string_view>

namespace vermatik {

// Whether names are taken as long names; on until InitFileNames (files/system_profile.h)
// reads the setting.
bool UseLongNames();
void SetUseLongNames(bool on);

// The stand-in for the Windows directory: $XDG_CONFIG_HOME, else $HOME/.config, without a
// trailing "/". As a 1252 text (to show), and as the file system spells it (to use).
std::string WindowsDirectory();
std::string WindowsDirectoryPath();
// The process's current directory, without a trailing "/" (the root stays "/"); "." when the
// directory has been removed under the process. As a 1252 text, and as the file system spells
// it: any length, any bytes (a 1252 text could hold neither a 300-byte path nor Cyrillic).
std::string CurrentDirectory();
std::string CurrentDirectoryPath();
// True for an absolute name (the stand-in for a name with a drive letter).
bool HasDriveLetter(std::string_view name);
// The name as UTF-8 bytes for the file system.
std::string FileSystemName(std::string_view name);

// The name under which an existing file is really stored when only the letter case of its
// last component differs; otherwise the name unchanged (always unchanged with long names off).
// Of several stored names that differ only in case the smallest in byte order is taken.
std::string ShortFileName(std::string_view name);
// The same on a file-system path.
std::string StoredFileName(std::string_view path);
// There are no aliases to prepare: ShortFileName of the name.
std::string PrepareLongFile(std::string_view name);

// True when the file is there, also when it may not be opened (permission denied); the name
// as a 1252 text, or as a file-system path.
bool FileExists(std::string_view name);
bool PathExists(const std::string& path);

// The backup name of name for ext. An extension ("bak", ".bak", "*.bak") replaces the last
// extension of the name's last component ("/out/GEO.DAT" -> "/out/GEO.bak") or is added when
// that component has none ("/tmp/dir.d/file" -> "/tmp/dir.d/file.bak", ".profile" ->
// ".profile.bak"). Any other ext with a "." after its first character is a whole file name,
// used as it stands (relative to the current directory).
std::string BackupName(std::string_view name, std::string_view ext);
// Renames an existing regular file to BackupName(name, ext), replacing an old regular backup
// atomically. Devices, pipes, sockets, directories and symbolic links are never renamed, and
// an existing backup name that is no regular file is never replaced: false, nothing changes.
// False too when the backup name is the file itself.
bool MakeBackup(std::string_view name, std::string_view ext);

}  // namespace vermatik
