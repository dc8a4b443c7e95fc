#include "files/output_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <vector>

#include "files/file_replace.h"
#include "files/owned_lock_file.h"
#include "files/removed_on_signal.h"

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
// not the output's own name. It may be a second name of the output's file (a run killed while
// it put its new output in place leaves one).
bool BackupPossible(const std::string& path, const std::string& backup) {
  struct stat old;
  struct stat existing;
  if (::lstat(backup.c_str(), &existing) != 0) return errno == ENOENT;
  if (!S_ISREG(existing.st_mode)) return false;
  if (path == backup) return false;
  return ::lstat(path.c_str(), &old) != 0 || old.st_dev != existing.st_dev ||
         old.st_ino != existing.st_ino || existing.st_nlink > 1;
}

// True when the name is a mount point of its own (a file bind-mounted over it): rename() can
// neither replace it nor move it away. Mounts of one file system have one device number, so the
// mount ids are compared where the kernel gives them.
bool IsMountPoint(const std::string& path) {
  struct statx entry;
  struct statx dir;
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &entry) != 0 ||
      ::statx(AT_FDCWD, DirectoryOf(path).c_str(), 0, STATX_MNT_ID, &dir) != 0) {
    return false;
  }
  if ((entry.stx_mask & dir.stx_mask & STATX_MNT_ID) != 0) {
    return entry.stx_mnt_id != dir.stx_mnt_id;
  }
  return entry.stx_dev_major != dir.stx_dev_major || entry.stx_dev_minor != dir.stx_dev_minor;
}

// True when a file of the name exists that this user may not rename over: in a sticky
// directory only the file's owner, the directory's owner and root may.
bool OthersInStickyDirectory(const std::string& path) {
  struct stat entry;
  struct stat dir;
  if (::lstat(path.c_str(), &entry) != 0 || ::stat(DirectoryOf(path).c_str(), &dir) != 0) {
    return false;
  }
  const uid_t me = ::geteuid();
  return (dir.st_mode & S_ISVTX) != 0 && me != 0 && entry.st_uid != me && dir.st_uid != me;
}

// Why a name that exists cannot be replaced by rename(); empty when it can as far as is known.
std::string NotReplaceable(const std::string& path) {
  if (IsMountPoint(path)) return "is a mount point, which cannot be replaced";
  if (OthersInStickyDirectory(path)) {
    return "belongs to another user in a sticky directory, which cannot be replaced";
  }
  return {};
}

// Copies the bytes of the regular file from (of status old) into a new hidden file beside
// path with from's owner and mode, for a file system that has no hard links. 0 or the errno
// of the failure; nothing is left then.
int CopyBeside(const std::string& from, const struct stat& old, const std::string& path,
               std::string& copy) {
  const int source = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (source < 0) return errno;
  const int to = CreateTemporaryBeside(path, old.st_mode & 0600, copy, kPartSuffix);
  if (to < 0) {
    const int error = errno;
    ::close(source);
    return error;
  }
  int error = TakeOwnerAndMode(to, old);
  std::vector<char> buffer(1 << 16);
  while (error == 0) {
    const ssize_t got = ::read(source, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) error = errno;
      break;
    }
    error = WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
  if (error == 0 && ::fsync(to) != 0) error = errno;
  if (::close(to) != 0 && error == 0) error = errno;
  ::close(source);
  if (error != 0) ::unlink(copy.c_str());
  return error;
}

// A second hidden name beside path for the regular file from (of status old): a hard link, or a
// copy where the file system has none or refuses it. 0 or the errno of the failure.
int SecondName(const std::string& from, const struct stat& old, const std::string& path,
               std::string& second) {
  const int error = LinkTemporaryBeside(path, from, second, kPartSuffix);
  // EPERM: no hard links (FAT), or protected_hardlinks for a file this user may not write.
  if (error == EPERM || error == EMLINK || error == EOPNOTSUPP || error == ENOSYS) {
    return CopyBeside(from, old, path, second);
  }
  return error;
}

// The old output becomes the backup while it keeps its own name, so that at every moment the
// output's name holds the old file or the new one: a second name of it is renamed over the
// backup. The old backup first gets a hidden second name too (saved), so that a later step
// that fails can give it back. 0 or the errno of the failure; the old backup is then as it
// was and nothing is left.
int KeepAsBackup(const std::string& path, const struct stat& old, const std::string& backup,
                 std::string& saved) {
  std::string second;
  if (const int error = SecondName(path, old, path, second); error != 0) return error;
  struct stat existing;
  if (::lstat(backup.c_str(), &existing) == 0) {
    const int error = SecondName(backup, existing, path, saved);
    // A backup this user may neither link nor read is replaced as before, without a way back.
    if (error != 0) saved.clear();
    if (error != 0 && error != EACCES && error != EPERM) {
      ::unlink(second.c_str());
      return error;
    }
  }
  int error = 0;
  if (std::rename(second.c_str(), backup.c_str()) != 0) error = errno;
  // rename() between two names of one file does nothing: the second name stays.
  ::unlink(second.c_str());
  if (error != 0 && !saved.empty()) {
    ::unlink(saved.c_str());
    saved.clear();
  }
  return error;
}

// Gives the backup its old file back after a later step failed.
void GiveBackBackup(const std::string& backup, std::string& saved, int sameFileSystem) {
  if (saved.empty()) return;
  // Where even this fails, nothing more can be done: the old backup stays under its hidden
  // name until the next run's clean-up.
  if (std::rename(saved.c_str(), backup.c_str()) != 0) return;
  ::unlink(saved.c_str());  // the same file under both names: rename() left it
  saved.clear();
  SyncDirectoryOf(backup, sameFileSystem);
}

// The lock file that all runs writing into one directory take, beside the output.
constexpr std::string_view kLockName = ".Vermatik.lock";

}  // namespace

int OutputReplacement::Open(const std::string& path, const std::string& backupPath, int& error) {
  Abandon();
  error = 0;
  refusal_.clear();
  const OutputKind kind = KindOf(path, error);
  if (kind == OutputKind::kRefused) return -1;
  if (kind != OutputKind::kReplace) {
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC |
                      (kind == OutputKind::kThroughAppending ? O_APPEND : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) error = errno;
    return fd;
  }

  const auto refuse = [&](int why, std::string cause) {
    error = why;
    refusal_ = std::move(cause);
    Unlock();
    return -1;
  };
  if (const int locked = Lock(DirectoryOf(path)); locked != 0) return refuse(locked, refusal_);
  // The new output would be renamed onto the lock file and removed with it at the end.
  if (IsLockFile(path) || (!backupPath.empty() && IsLockFile(backupPath))) {
    return refuse(EPERM, "is the lock file of the runs writing into its directory");
  }
  if (!backupPath.empty() && !BackupPossible(path, backupPath)) return refuse(EEXIST, {});
  // What rename() would refuse at the end is refused now, before anything is converted.
  struct stat old;
  const bool hasOld = ::lstat(path.c_str(), &old) == 0;
  if (std::string cause = hasOld ? NotReplaceable(path) : std::string(); !cause.empty()) {
    return refuse(EPERM, std::move(cause));
  }
  if (std::string cause = backupPath.empty() ? std::string() : NotReplaceable(backupPath);
      hasOld && !cause.empty()) {
    return refuse(EPERM, "its backup " + backupPath + " " + cause);
  }
  RemoveLeftParts(path);
  // Owner-only at first, like the profiles' temporaries, until it has the old file's owner
  // and mode: a descriptor opened meanwhile would read the bytes whatever the mode became.
  const int fd =
      CreateTemporaryBeside(path, hasOld ? (old.st_mode & 0600) : 0666, temporary_, kPartSuffix);
  if (fd < 0) {
    temporary_.clear();
    return refuse(errno, {});
  }
  partSlot_ = RemoveOnSignal(temporary_);
  if (const int kept = hasOld ? TakeOwnerAndMode(fd, old) : 0; kept != 0) {
    ::close(fd);
    Abandon();
    return refuse(kept, {});
  }
  path_ = path;
  backup_ = backupPath;
  return fd;
}

int OutputReplacement::Lock(const std::string& dir) {
  lockPath_ = (dir == "/" ? std::string() : dir) + "/" + std::string(kLockName);
  // A run that ends removes the lock file; one that opened it just before finds, once it
  // holds the lock, that the name is gone or another file's, and opens it again.
  constexpr int kReopenings = 3;
  for (int i = 0; i < kReopenings; ++i) {
    // Owner-only: nobody else can open it, so nobody else can hold the lock.
    const LockFileTry lock = TryOwnedLockFile(lockPath_, [](int) { return false; });
    if (lock.state == LockFileState::kHeld) {
      lock_ = lock.fd;
      // Only now, while it is held: a handler must never remove another run's lock file.
      lockSlot_ = RemoveOnSignal(lockPath_);
      return 0;
    }
    if (lock.state == LockFileState::kCannotOpen) {
      lockPath_.clear();
      return lock.error;
    }
    if (lock.state == LockFileState::kBusy || lock.state == LockFileState::kLockFailed) {
      const int error = lock.state == LockFileState::kBusy ? EBUSY : lock.error;
      refusal_ = "another run is writing into its directory now (it holds " + lockPath_ + ")";
      lockPath_.clear();  // the other run's file: not removed
      return error;
    }
    if (lock.state != LockFileState::kGone) break;
  }
  refusal_ = "the lock file " + lockPath_ + " belongs to another user or is no plain file";
  lockPath_.clear();
  return EPERM;
}

int OutputReplacement::Commit() {
  if (temporary_.empty()) return 0;
  // A signal now waits until both files are in place or both are as they were.
  const SignalsDeferred whole;
  int error = 0;
  std::string saved;  // the old backup's hidden name until the new output has its name
  struct stat old;
  if (!backup_.empty() && ::lstat(path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    error = BackupPossible(path_, backup_) ? KeepAsBackup(path_, old, backup_, saved) : EEXIST;
  }
  // The backup's name must be on the disk before the new file takes the output's: a failure
  // here still leaves the old output under its own name.
  if (error == 0) error = SyncDirectoryOf(path_, lock_);
  if (error == 0 && std::rename(temporary_.c_str(), path_.c_str()) != 0) error = errno;
  if (error != 0) {
    GiveBackBackup(backup_, saved, lock_);
    Abandon();
    return error;
  }
  if (!saved.empty()) ::unlink(saved.c_str());
  ForgetOnSignal(partSlot_);
  partSlot_ = -1;
  temporary_.clear();
  // The output is replaced; this only makes the rename survive a power cut sooner, and a run
  // that reported a failure now would have its retry push the old output out of the backup.
  SyncDirectoryOf(path_, lock_);
  Unlock();
  return 0;
}

void OutputReplacement::Abandon() {
  ForgetOnSignal(partSlot_);  // removed here, or by the handler of a signal that came first
  partSlot_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  Unlock();
}

bool OutputReplacement::IsLockFile(const std::string& path) const {
  struct stat named;
  struct stat held;
  return lock_ >= 0 && ::lstat(path.c_str(), &named) == 0 && ::fstat(lock_, &held) == 0 &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

void OutputReplacement::Unlock() {
  if (lock_ < 0) return;
  // A signal's handler that removes the lock file first keeps it held until the process ends.
  if (!ForgetOnSignal(lockSlot_)) return;
  lockSlot_ = -1;
  // Removed while still held, so that no other run takes a lock on a file that is going.
  ::unlink(lockPath_.c_str());
  ::close(lock_);  // closing releases the flock
  lock_ = -1;
  lockPath_.clear();
}

}  // namespace vermatik
