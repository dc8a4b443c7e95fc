#pragma once

// The pieces of replacing a file whole: new bytes go into a hidden temporary file beside the
// old one, are synced, and only then take its name by rename(), so that a reader, a crash or a
// full disk finds the old file or the new one, never a part. Paths here are file-system paths
// (the bytes handed to the kernel), not 1252 texts.

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace vermatik {

// The directory part of path: "." for a bare name, "/" for a name in the root.
std::string DirectoryOf(const std::string& path);

// Creates a new hidden file ".<name>.<pid>-<n><suffix>" beside path (name shortened to 100
// bytes), exclusively, with mode (the umask may narrow it, nothing widens it); its path goes to
// temporary. The descriptor, or -1 with errno set.
int CreateTemporaryBeside(const std::string& path, mode_t mode, std::string& temporary,
                          std::string_view suffix = ".tmp");
// Gives the hidden name ".<name>.<pid>-<n><suffix>" beside path to the existing file at from
// as a second hard link, exclusively; its path goes to temporary. 0 or the errno of link().
int LinkTemporaryBeside(const std::string& path, const std::string& from, std::string& temporary,
                        std::string_view suffix);
// True when entry (a bare name) is such a hidden file of path's with that suffix.
bool IsTemporaryOf(const std::string& path, std::string_view entry, std::string_view suffix);

// Writes all bytes, retrying short writes; 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes);

// fsync() of the directory that holds path, so that a rename in it survives a power cut;
// 0 or the errno of the failure. A directory that may be searched but not read (mode 0300)
// cannot be opened to sync it: then the whole file system is synced through sameFileSystem,
// a descriptor of a file in that directory, where one is given.
int SyncDirectoryOf(const std::string& path, int sameFileSystem = -1);

// Gives the new file at fd the owner, group and mode of old, the file it replaces: the owner
// only where the system allows it (root), the group where it can. 0 or the errno of fchmod().
int TakeOwnerAndMode(int fd, const struct stat& old);

}  // namespace vermatik
