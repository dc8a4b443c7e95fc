#include "files/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vermatik {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

// ".<name>." of a temporary beside path. A long name is shortened so that the temporary's name
// stays within the 255 bytes a directory entry may have.
std::string TemporaryStem(const std::string& path) {
  constexpr std::size_t kNameKept = 100;
  const std::size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return "." + base.substr(0, kNameKept) + ".";
}

bool AllDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

bool IsTemporaryOf(const std::string& path, std::string_view entry, std::string_view suffix) {
  const std::string stem = TemporaryStem(path);
  if (!entry.starts_with(stem) || !entry.ends_with(suffix)) return false;
  const std::string_view numbers =
      entry.substr(stem.size(), entry.size() - stem.size() - std::min(suffix.size(), entry.size()));
  const std::size_t dash = numbers.find('-');
  return dash != std::string_view::npos && AllDigits(numbers.substr(0, dash)) &&
         AllDigits(numbers.substr(dash + 1));
}

namespace {

// Makes a new hidden name beside path with make(name), which fails with EEXIST where the name
// is taken; the name goes to temporary. make's result (a descriptor or 0), or -1 with errno set.
template <typename Make>
int MakeTemporaryBeside(const std::string& path, std::string& temporary, std::string_view suffix,
                        Make make) {
  const std::size_t slash = path.rfind('/');
  const std::string prefix = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) +
                             TemporaryStem(path) + std::to_string(::getpid()) + "-";
  static unsigned counter = 0;
  constexpr int kAttempts = 100;  // names left by earlier processes of the same pid
  for (int i = 0; i < kAttempts; ++i) {
    temporary = prefix + std::to_string(++counter) + std::string(suffix);
    const int result = make(temporary.c_str());
    if (result >= 0 || errno != EEXIST) return result;
  }
  return -1;
}

}  // namespace

int CreateTemporaryBeside(const std::string& path, mode_t mode, std::string& temporary,
                          std::string_view suffix) {
  return MakeTemporaryBeside(path, temporary, suffix, [mode](const char* name) {
    return ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  });
}

int LinkTemporaryBeside(const std::string& path, const std::string& from, std::string& temporary,
                        std::string_view suffix) {
  const int result = MakeTemporaryBeside(
      path, temporary, suffix, [&from](const char* name) { return ::link(from.c_str(), name); });
  return result == 0 ? 0 : errno;
}

int TakeOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  // After the owner: a change of owner clears the set-user-ID bit.
  return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return errno;
    if (done == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return 0;
}

int SyncDirectoryOf(const std::string& path, int sameFileSystem) {
  const int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES && sameFileSystem >= 0) {
    return ::syncfs(sameFileSystem) == 0 ? 0 : errno;
  }
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // Some file systems cannot sync a directory at all; the rename stands all the same.
  return error == EINVAL || error == EROFS ? 0 : error;
}

}  // namespace vermatik
