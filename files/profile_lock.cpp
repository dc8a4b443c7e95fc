#include "files/profile_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "files/owned_lock_file.h"
#include "files/removed_on_signal.h"

namespace vermatik {
namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting writer looks at the lock, and at another user's lock file.
constexpr auto kPoll = std::chrono::milliseconds(2);
// A writer that saw another wait while it held the lock waits this long before taking it
// again right after, so that the other gets its turn at its next look.
constexpr auto kTurn = std::chrono::milliseconds(5);
Clock::time_point lastRelease;
bool waiterSeen = false;

// A waiting writer sets the lock file's modification time at each look; its holder sets it to
// the epoch as it takes the lock, and so finds at the end whether anyone waited.
void SignalWaiting(int fd) {
  const timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
  ::futimens(fd, times);
}
void ClearWaiting(int fd) {
  const timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
  ::futimens(fd, times);
}
bool SomeoneWaited(int fd) {
  struct stat now;
  return ::fstat(fd, &now) == 0 && (now.st_mtim.tv_sec != 0 || now.st_mtim.tv_nsec != 0);
}

std::string LockPathOf(const std::string& path) {
  constexpr std::size_t kNameKept = 100;  // the name stays within a directory entry's 255 bytes
  const std::size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  return dir + "." + base.substr(0, kNameKept) + ".lock";
}

}  // namespace

bool ProfileLock::Take(const std::string& path, Clock::time_point deadline) {
  Release();
  if (waiterSeen && Clock::now() - lastRelease < kTurn) std::this_thread::sleep_for(kTurn);
  lockPath_ = LockPathOf(path);
  // Each pass ends at the deadline: the lock's wait and the polling stop there.
  while (Clock::now() < deadline) {
    const LockFileTry lock = TryOwnedLockFile(lockPath_, [&](int fd) {
      if (Clock::now() >= deadline) return false;
      SignalWaiting(fd);
      std::this_thread::sleep_for(kPoll);
      return true;
    });
    if (lock.state == LockFileState::kHeld) {
      fd_ = lock.fd;
      slot_ = RemoveOnSignal(lockPath_);
      ClearWaiting(fd_);
      return true;
    }
    // The writer before may have removed the file while this one waited: then take the next.
    if (lock.state == LockFileState::kGone) continue;
    // Another user's lock file (one of their writers at work, or planted): waited for.
    if (lock.state != LockFileState::kOthers) break;
    std::this_thread::sleep_for(kPoll);
  }
  lockPath_.clear();
  return false;
}

void ProfileLock::Release() {
  if (fd_ < 0) return;
  // A signal's handler that removes the file first keeps it held until the process ends.
  if (!ForgetOnSignal(slot_)) return;
  slot_ = -1;
  waiterSeen = SomeoneWaited(fd_);
  // Removed while still held, so that no other writer takes a lock on a file that is going.
  ::unlink(lockPath_.c_str());
  ::close(fd_);
  fd_ = -1;
  lockPath_.clear();
  lastRelease = Clock::now();
}

}  // namespace vermatik
