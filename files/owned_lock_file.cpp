#include "files/owned_lock_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vermatik {

LockFileTry TryOwnedLockFile(const std::string& path, const std::function<bool(int fd)>& busy) {
  const uid_t me = ::geteuid();
  const int fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  struct stat held;
  if (fd < 0) {
    const int error = errno;
    // EACCES, ELOOP: a file of that name that is not this user's; else the directory refuses.
    if (::lstat(path.c_str(), &held) == 0 && held.st_uid != me) return {LockFileState::kOthers};
    return {LockFileState::kCannotOpen, -1, error};
  }
  const auto closed = [fd](LockFileState state, int error = 0) {
    ::close(fd);
    return LockFileTry{state, -1, error};
  };
  if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) return closed(LockFileState::kRefused);
  // Root may open another user's lock file: it is theirs all the same.
  if (held.st_uid != me) return closed(LockFileState::kOthers);
  if ((held.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0) return closed(LockFileState::kRefused);
  // Each pass either takes the lock or asks `busy`, which decides when the waiting ends.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return closed(LockFileState::kLockFailed, errno);
    if (!busy(fd)) return closed(LockFileState::kBusy, EWOULDBLOCK);
  }
  struct stat named;
  if (::lstat(path.c_str(), &named) != 0 || named.st_dev != held.st_dev ||
      named.st_ino != held.st_ino) {
    return closed(LockFileState::kGone);
  }
  return {LockFileState::kHeld, fd};
}

}  // namespace vermatik
