#pragma once

// Directories for fault tests: a small tmpfs of the test's own (a full disk without touching a
// device of the machine) and a directory that no write can change, for a normal user and for
// root alike (root passes every mode bit, but not a read-only file system).

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vermatik {

inline bool IsRoot() { return ::geteuid() == 0; }

// A tmpfs of sizeKiB over the existing directory dir for the object's lifetime; only root can
// mount, and where the mount is refused (a container without the right) Mounted() is false.
class TmpfsMount {
 public:
  TmpfsMount(std::string dir, int sizeKiB) : dir_(std::move(dir)) {
    if (!IsRoot()) return;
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

  ReadOnlyDirectory(const std::string& dir, const Files& files)
      : dir_(dir), mount_(Created(dir), 64) {
    if (IsRoot() && !mount_.Mounted()) return;
    bool locked = true;
    for (const auto& [name, bytes] : files) {
      const std::string path = dir_ + "/" + name;
      std::ofstream(path, std::ios::binary) << bytes;
      if (!IsRoot()) locked = ::chmod(path.c_str(), 0444) == 0 && locked;
    }
    usable_ = locked && (IsRoot() ? mount_.RemountReadOnly() : ::chmod(dir_.c_str(), 0555) == 0);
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
  TmpfsMount mount_;
  bool usable_ = false;
};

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
