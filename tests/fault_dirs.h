#pragma once

// Directories for fault tests: a small tmpfs of the test's own (a full disk without touching a
// device of the machine) and a directory that no write can change, for a normal user and for
// root alike (root passes every mode bit, but not a read-only file system).

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/loop.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forked.h"

namespace vermatik {

inline bool IsRoot() { return ::geteuid() == 0; }

// A normal user may mount in a mount namespace of its own, inside a user namespace that maps
// only its own user and group (Debian allows these). A process that enters them keeps, of the
// capabilities it gets there, only CAP_SYS_ADMIN (which mounts, over that namespace only), so
// it still meets every permission check as the user it is, and the programs it starts hold no
// capability. The test process itself never enters: RunWithOwnMounts runs the part in a child,
// so that the test process can still map other ids later (RunAsRoot, unprivileged.h).
inline bool& InOwnMountNamespace() {
  static bool entered = false;
  return entered;
}

inline bool EnterOwnMountNamespace() {
  const std::string uid = std::to_string(::geteuid());
  const std::string gid = std::to_string(::getegid());
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  const auto write = [](const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 &&
                         ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) ::close(fd);
    return written;
  };
  if (!write("/proc/self/setgroups", "deny") ||
      !write("/proc/self/uid_map", uid + " " + uid + " 1") ||
      !write("/proc/self/gid_map", gid + " " + gid + " 1")) {
    return false;
  }
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  data[CAP_TO_INDEX(CAP_SYS_ADMIN)].effective = CAP_TO_MASK(CAP_SYS_ADMIN);
  data[CAP_TO_INDEX(CAP_SYS_ADMIN)].permitted = CAP_TO_MASK(CAP_SYS_ADMIN);
  return InOwnMountNamespace() = ::syscall(SYS_capset, &header, data) == 0;
}

// Whether this process may mount: root may, and a normal user inside RunWithOwnMounts.
inline bool MayMount() { return IsRoot() || InOwnMountNamespace(); }

// Runs body where this process may mount: here for root (or where it already may); for a
// normal user in a forked child in a user and mount namespace of its own, whose failures reach
// the parent through its exit status. False where no such namespace can be had (user
// namespaces switched off): body did not run.
template <typename Body>
bool RunWithOwnMounts(Body body) {
  if (MayMount()) {
    body();
    return true;
  }
  const pid_t child = ForkPart([&] {
    if (!EnterOwnMountNamespace()) ::_exit(kNoNamespace);
    body();
  });
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoNamespace) return false;
  ExpectPartPassed(status, "the part run in a mount namespace of its own");
  return true;
}

// A tmpfs of sizeKiB over the existing directory dir for the object's lifetime; where the
// mount is refused (see MayMount, a container without the right) Mounted() is false.
class TmpfsMount {
 public:
  TmpfsMount(std::string dir, int sizeKiB) : dir_(std::move(dir)) {
    if (!MayMount()) return;
    const std::string options = "size=" + std::to_string(sizeKiB) + "k,mode=0755";
    mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
  }
  ~TmpfsMount() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  bool Mounted() const { return mounted_; }
  bool RemountReadOnly() {
    return mounted_ && ::mount(nullptr, dir_.c_str(), nullptr,
                               MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
  }

 private:
  std::string dir_;
  bool mounted_ = false;
};

// The directory dir (created here) holding files (name, bytes), then made read-only: modes 0555
// and 0444 for a normal user, a tmpfs remounted read-only for root. Usable() is false where
// neither can be had; the directory is writable again when the object goes.
class ReadOnlyDirectory {
 public:
  using Files = std::vector<std::pair<std::string, std::string>>;

  ReadOnlyDirectory(const std::string& dir, const Files& files) : dir_(Created(dir)) {
    if (IsRoot()) mount_.emplace(dir_, 64);
    if (IsRoot() && !mount_->Mounted()) return;
    bool locked = true;
    for (const auto& [name, bytes] : files) {
      const std::string path = dir_ + "/" + name;
      std::ofstream(path, std::ios::binary) << bytes;
      if (!IsRoot()) locked = ::chmod(path.c_str(), 0444) == 0 && locked;
    }
    usable_ = locked && (IsRoot() ? mount_->RemountReadOnly() : ::chmod(dir_.c_str(), 0555) == 0);
  }
  ~ReadOnlyDirectory() {
    if (!IsRoot()) ::chmod(dir_.c_str(), 0755);
  }
  ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
  ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

  bool Usable() const { return usable_; }

 private:
  static std::string Created(const std::string& dir) {
    std::filesystem::create_directory(dir);
    return dir;
  }

  std::string dir_;
  std::optional<TmpfsMount> mount_;  // root's only
  bool usable_ = false;
};

// A file system whose device fails when the kernel writes its pages back: ext2 on a loop
// device whose backing file lies on a tmpfs of backingKiB, far smaller than the device's
// deviceKiB. Writes land in the page cache and succeed; the sync that writes them back meets
// the full tmpfs. Only root can set it up (a user namespace gives no loop device); Mounted() is
// false where the kernel or the tools refuse (no loop devices, no mkfs.ext2).
class FailingDiskMount {
 public:
  FailingDiskMount(std::string dir, int backingKiB, int deviceKiB)
      : dir_(std::move(dir)), backing_(dir_ + ".backing") {
    if (!IsRoot()) return;
    tmpfs_.emplace(Created(backing_), backingKiB);
    if (!tmpfs_->Mounted()) return;
    const std::string image = backing_ + "/disk.img";
    if (::truncate(Created(image, true).c_str(), off_t{deviceKiB} * 1024) != 0) return;
    const std::string mkfs = "mkfs.ext2 -q -F " + image + " >/dev/null 2>&1";
    if (std::system(mkfs.c_str()) != 0) return;
    const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
    if (control < 0) return;
    const int imageFd = ::open(image.c_str(), O_RDWR | O_CLOEXEC);
    // Another test may take the free device between the query and the attach: ask again.
    for (int attempt = 0; attempt < 20 && loop_ < 0 && imageFd >= 0; ++attempt) {
      const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
      if (number < 0) break;
      device_ = "/dev/loop" + std::to_string(number);
      loop_ = ::open(device_.c_str(), O_RDWR | O_CLOEXEC);
      if (loop_ >= 0 && ::ioctl(loop_, LOOP_SET_FD, imageFd) != 0) {
        ::close(loop_);
        loop_ = -1;
      }
    }
    if (imageFd >= 0) ::close(imageFd);
    ::close(control);
    if (loop_ < 0) return;
    mounted_ = ::mount(device_.c_str(), dir_.c_str(), "ext2", MS_NOSUID | MS_NODEV, nullptr) == 0;
  }
  ~FailingDiskMount() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    if (loop_ >= 0) {
      ::ioctl(loop_, LOOP_CLR_FD, 0);
      ::close(loop_);
    }
  }
  FailingDiskMount(const FailingDiskMount&) = delete;
  FailingDiskMount& operator=(const FailingDiskMount&) = delete;

  bool Mounted() const { return mounted_; }

 private:
  static std::string Created(const std::string& path, bool file = false) {
    if (file) {
      std::ofstream(path, std::ios::binary);
    } else {
      std::filesystem::create_directory(path);
    }
    return path;
  }

  std::string dir_;
  std::string backing_;
  std::optional<TmpfsMount> tmpfs_;
  std::string device_;
  int loop_ = -1;
  bool mounted_ = false;
};

// At the top of a test that mounts: a normal user runs the whole test body again where it may
// mount (RunWithOwnMounts), or skips it where it cannot, saying why.
#define VERMATIK_OWN_MOUNTS()                                                \
  do {                                                                       \
    if (!::vermatik::MayMount()) {                                           \
      if (!::vermatik::RunWithOwnMounts([this] { TestBody(); })) {           \
        GTEST_SKIP() << "as a normal user no mount here: no user namespace"; \
      }                                                                      \
      return;                                                                \
    }                                                                        \
  } while (false)

// For a test that needs a mount (a TmpfsMount or FailingDiskMount): as root, as in CI, it must
// be had; a normal user who cannot have it here skips the test, saying why.
#define VERMATIK_NEED_MOUNT(mount, why)                            \
  do {                                                             \
    if (!(mount).Mounted()) {                                      \
      if (IsRoot()) FAIL() << "no mount here: " << (why);          \
      GTEST_SKIP() << "as a normal user no mount here: " << (why); \
    }                                                              \
  } while (false)

// The names in dir, sorted, to tell that no stray (temporary) file was left.
inline std::vector<std::string> EntriesOf(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vermatik
