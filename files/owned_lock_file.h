#pragma once

// One try at a lock file that only its owner can open: created for this user alone (mode
// 0600, never through a link), refused where it is another user's or no plain file, its flock
// taken, and then checked to be still the file of that name (a holder that ends removes its
// lock file, and one that opened it just before would otherwise hold a lock nobody else sees).
// What to do with a busy lock or another user's file (wait or refuse) is the caller's.

#include <functional>
#include <string>

namespace vermatik {

enum class LockFileState {
  kHeld,        // fd holds the flock of the file of that name
  kBusy,        // another holder has it, and `busy` gave up
  kLockFailed,  // flock failed otherwise (error)
  kOthers,      // the name is another user's file
  kRefused,     // no plain file, or its mode cannot be made owner-only
  kGone,        // the name went to another file once the lock was taken: try again
  kCannotOpen,  // open failed (error), not for another user's file
};

struct LockFileTry {
  LockFileState state;
  int fd = -1;    // open only when kHeld
  int error = 0;  // errno for kCannotOpen and kLockFailed
};

// `busy` is called with the descriptor each time the lock is held elsewhere (or the wait for
// it was interrupted); it returns true to try again, false to give up.
LockFileTry TryOwnedLockFile(const std::string& path, const std::function<bool(int fd)>& busy);

}  // namespace vermatik
