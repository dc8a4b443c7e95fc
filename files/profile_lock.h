#pragma once

// The lock that every writer of a profile takes for one write: a flock on a hidden file beside
// the profile, ".<name>.lock", created for the writer's user alone (mode 0600) and removed when
// the write is done (or a signal ends the writer; only SIGKILL leaves it, and the next write
// takes it over). A lock on the profile itself could be held by anyone who may read the
// profile, for as long as they like; nobody else can open this file, so only the user's own
// writers wait for each other. A lock file of another user (one of their writers at work, or
// planted) is waited for until it goes or the wait is over. A writer that released the lock a
// moment ago while another waited for it lets that one go first, so that two writers take
// turns; a writer alone never waits.

#include <chrono>
#include <string>

namespace vermatik {

class ProfileLock {
 public:
  ProfileLock() = default;
  ~ProfileLock() { Release(); }
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  // Takes the lock of the profile at path (a file-system path, its links already followed),
  // waiting until deadline at most. False when the lock file cannot be made (a read-only or
  // missing directory) or the wait is over.
  bool Take(const std::string& path, std::chrono::steady_clock::time_point deadline);
  void Release();

 private:
  std::string lockPath_;
  int fd_ = -1;
  int slot_ = -1;  // the registration with RemoveOnSignal
};

}  // namespace vermatik
