#include "files/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "files/file_replace.h"
#include "files/removed_on_signal.h"

namespace vermatik {
namespace {

using Clock = std::chrono::steady_clock;

// A writer waits this long before taking the lock again right after it released it, so that
// another writer polling for it (every 2 ms) gets its turn.
constexpr auto kTurn = std::chrono::milliseconds(5);
// How often a lock file of another user is looked at while waiting for it to go.
constexpr auto kForeignPoll = std::chrono::milliseconds(2);
Clock::time_point lastRelease;

std::string LockPathOf(const std::string& path) {
  constexpr std::size_t kNameKept = 100;  // the name stays within a directory entry's 255 bytes
  const std::size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  return dir + "." + base.substr(0, kNameKept) + ".lock";
}

int RemainingMs(Clock::time_point deadline) {
  using std::chrono::milliseconds;
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::max<milliseconds::rep>(0, left.count()));
}

}  // namespace

bool ProfileLock::Take(const std::string& path, Clock::time_point deadline) {
  Release();
  if (Clock::now() - lastRelease < kTurn) std::this_thread::sleep_for(kTurn);
  lockPath_ = LockPathOf(path);
  const uid_t me = ::geteuid();
  // Each pass ends at the deadline: the lock's wait and the polling stop there.
  while (Clock::now() < deadline) {
    fd_ = ::open(lockPath_.c_str(),
                 O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    struct stat held;
    if (fd_ < 0) {
      // EACCES, ELOOP: a file of that name that is not this user's; else the directory refuses.
      if (::lstat(lockPath_.c_str(), &held) != 0 || held.st_uid == me) break;
      std::this_thread::sleep_for(kForeignPoll);
      continue;
    }
    if (::fstat(fd_, &held) != 0 || !S_ISREG(held.st_mode)) break;
    if (held.st_uid != me) {  // root may open another user's lock file: it is theirs all the same
      ::close(fd_);
      fd_ = -1;
      std::this_thread::sleep_for(kForeignPoll);
      continue;
    }
    if ((held.st_mode & 077) != 0 && ::fchmod(fd_, 0600) != 0) break;
    if (!LockWithin(fd_, LOCK_EX, RemainingMs(deadline))) break;
    // The writer before may have removed the file while this one waited: then take the next.
    struct stat named;
    if (::lstat(lockPath_.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
      slot_ = RemoveOnSignal(lockPath_);
      return true;
    }
    ::close(fd_);
    fd_ = -1;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  lockPath_.clear();
  return false;
}

void ProfileLock::Release() {
  if (fd_ < 0) return;
  // A signal's handler that removes the file first keeps it held until the process ends.
  if (!ForgetOnSignal(slot_)) return;
  slot_ = -1;
  // Removed while still held, so that no other writer takes a lock on a file that is going.
  ::unlink(lockPath_.c_str());
  ::close(fd_);
  fd_ = -1;
  lockPath_.clear();
  lastRelease = Clock::now();
}

}  // namespace vermatik
