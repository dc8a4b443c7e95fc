#include "textio/output_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "textio/file_replace.h"

namespace vermatik {
namespace {

enum class OutputKind { kReplace, kThrough, kThroughAppending, kRefused };

bool InProc(std::string_view path) { return path.substr(0, 6) == "/proc/"; }

// What a name in the file system is for an output. Links are followed only to tell: a link
// into /proc (/dev/stdout is one) is one of the program's own descriptors and is written
// through, appending where it is a regular file so that nothing in it is overwritten.
OutputKind KindOf(const std::string& path, int& error) {
  struct stat entry;
  if (::lstat(path.c_str(), &entry) != 0) {
    if (errno == ENOENT) return OutputKind::kReplace;
    error = errno;
    return OutputKind::kRefused;
  }
  if (S_ISREG(entry.st_mode)) return OutputKind::kReplace;
  if (S_ISDIR(entry.st_mode)) {
    error = EISDIR;
    return OutputKind::kRefused;
  }
  if (!S_ISLNK(entry.st_mode)) return OutputKind::kThrough;

  bool ownDescriptor = InProc(path);
  std::string hop = path;
  constexpr int kMaxLinks = 40;  // the kernel's own limit for a path lookup
  for (int i = 0; i < kMaxLinks && !ownDescriptor; ++i) {
    std::vector<char> target(4096);
    const ssize_t size = ::readlink(hop.c_str(), target.data(), target.size());
    if (size <= 0 || static_cast<std::size_t>(size) >= target.size()) break;
    const std::string link(target.data(), static_cast<std::size_t>(size));
    hop = link.front() == '/' ? link : DirectoryOf(hop) + "/" + link;
    ownDescriptor = InProc(hop);
    struct stat next;
    if (::lstat(hop.c_str(), &next) != 0 || !S_ISLNK(next.st_mode)) break;
  }
  struct stat target;
  if (::stat(path.c_str(), &target) != 0) {
    error = ELOOP;  // a link that leads nowhere would create a file elsewhere
    return OutputKind::kRefused;
  }
  if (S_ISDIR(target.st_mode)) {
    error = EISDIR;
    return OutputKind::kRefused;
  }
  if (!S_ISREG(target.st_mode)) return OutputKind::kThrough;
  if (ownDescriptor) return OutputKind::kThroughAppending;
  error = ELOOP;
  return OutputKind::kRefused;
}

// The new output's hidden file is a ".part"; profiles' temporaries are ".tmp".
constexpr std::string_view kPartSuffix = ".part";

// Parts of this output left by killed runs. Only called with the directory's lock held, so no
// run that is still alive writes one of them.
void RemoveLeftParts(const std::string& path) {
  const std::string dir = DirectoryOf(path);
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return;
  std::vector<std::string> left;
  while (const dirent* entry = ::readdir(listing)) {
    if (IsTemporaryOf(path, entry->d_name, kPartSuffix)) left.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  for (const std::string& name : left) ::unlink((dir + "/" + name).c_str());
}

// True when the backup may take the old file's place: it is missing or a regular file, and
// not the output itself.
bool BackupPossible(const std::string& path, const std::string& backup) {
  struct stat old;
  struct stat existing;
  if (::lstat(backup.c_str(), &existing) != 0) return errno == ENOENT;
  if (!S_ISREG(existing.st_mode)) return false;
  return ::lstat(path.c_str(), &old) != 0 ||
         !(old.st_dev == existing.st_dev && old.st_ino == existing.st_ino);
}

}  // namespace

int OutputReplacement::Open(const std::string& path, const std::string& backupPath, int& error) {
  Abandon();
  error = 0;
  const OutputKind kind = KindOf(path, error);
  if (kind == OutputKind::kRefused) return -1;
  if (kind != OutputKind::kReplace) {
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC |
                      (kind == OutputKind::kThroughAppending ? O_APPEND : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) error = errno;
    return fd;
  }

  // Two runs into one directory would each make the other's output their backup. A directory
  // that cannot be read cannot be locked either; the run then goes on unguarded.
  lock_ = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_ >= 0 && !LockWithin(lock_, LOCK_EX, 0)) {
    error = errno == EWOULDBLOCK ? EBUSY : errno;
    Unlock();
    return -1;
  }
  if (!backupPath.empty() && !BackupPossible(path, backupPath)) {
    error = EEXIST;
    Unlock();
    return -1;
  }
  if (lock_ >= 0) RemoveLeftParts(path);
  const int fd = CreateTemporaryBeside(path, 0666, temporary_, kPartSuffix);
  if (fd < 0) {
    error = errno;
    temporary_.clear();
    Unlock();
    return -1;
  }
  path_ = path;
  backup_ = backupPath;
  return fd;
}

int OutputReplacement::Commit() {
  if (temporary_.empty()) return 0;
  int error = 0;
  struct stat old;
  if (!backup_.empty() && ::lstat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    // rename() replaces an old backup in one step, so it too is never lost half-way.
    if (!BackupPossible(path_, backup_)) {
      error = EEXIST;
    } else if (std::rename(path_.c_str(), backup_.c_str()) != 0) {
      error = errno;
    }
  }
  if (error == 0 && std::rename(temporary_.c_str(), path_.c_str()) != 0) error = errno;
  if (error != 0) {
    Abandon();
    return error;
  }
  temporary_.clear();
  error = SyncDirectoryOf(path_);
  Unlock();
  return error;
}

void OutputReplacement::Abandon() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  Unlock();
}

void OutputReplacement::Unlock() {
  if (lock_ >= 0) ::close(lock_);  // closing releases the flock
  lock_ = -1;
}

}  // namespace vermatik
