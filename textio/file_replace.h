#pragma once

// The pieces of replacing a file whole: new bytes go into a hidden temporary file beside the
// old one, are synced, and only then take its name by rename(), so that a reader, a crash or a
// full disk finds the old file or the new one, never a part. Paths here are file-system paths
// (the bytes handed to the kernel), not 1252 texts.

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
// True when entry (a bare name) is such a hidden file of path's with that suffix.
bool IsTemporaryOf(const std::string& path, std::string_view entry, std::string_view suffix);

// Writes all bytes, retrying short writes; 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes);

// fsync() of the directory that holds path, so that a rename in it survives a power cut;
// 0 or the errno of the failure.
int SyncDirectoryOf(const std::string& path);

// flock() taken without waiting longer than timeoutMs (0: one try); false with errno set
// (EWOULDBLOCK when another holder kept it).
bool LockWithin(int fd, int operation, int timeoutMs);

}  // namespace vermatik
