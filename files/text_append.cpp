#include "files/text_append.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "files/file_names.h"
#include "files/link_rule.h"
#include "files/text_file.h"

namespace vermatik {
namespace {

// The end-of-file mark is looked for only in the file's last block of this size.
constexpr off_t kCtrlZBlock = 128;

// pwrite() of all bytes at offset; 0 or the errno of the failure.
int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t done = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return done < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<std::size_t>(done));
    offset += done;
  }
  return 0;
}

// Appends to a regular file of size bytes: at its first Ctrl-Z in the last block, else at its
// end. Undone on failure; 0 or the errno of the failure.
int AppendRegular(int fd, off_t size, std::string_view bytes) {
  const off_t start = std::max<off_t>(0, size - kCtrlZBlock);
  char tail[kCtrlZBlock];
  ssize_t count;
  do {
    count = ::pread(fd, tail, static_cast<std::size_t>(size - start), start);
  } while (count < 0 && errno == EINTR);
  if (count < 0) return errno;
  const char* mark = std::find(tail, tail + count, kCtrlZ);
  const off_t at = start + (mark - tail);
  const std::string_view replaced(mark, static_cast<std::size_t>(tail + count - mark));

  const off_t end = at + static_cast<off_t>(bytes.size());
  int error = WriteAllAt(fd, bytes, at);
  if (error == 0 && end < size && ::ftruncate(fd, end) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (error != 0) {
    // The bytes given back lie within the old length, so they need no new room on the disk.
    [[maybe_unused]] const bool undone = ::ftruncate(fd, size) == 0 &&
                                         WriteAllAt(fd, replaced, at) == 0 && ::fsync(fd) == 0;
  }
  return error;
}

// Opens the regular file at path (after its links, where the rule lets them be followed) for
// reading and writing; the descriptor, with its status in opened, or -1 with the errno in
// error. Nothing else is opened: a FIFO held by another program would block the caller for
// good, and a device cannot give back what it was sent.
int OpenRegular(const std::string& name, struct stat& opened, int& error) {
  constexpr int kChecks = 10;  // a link put in the file's place is checked again, not followed
  for (int i = 0; i < kChecks; ++i) {
    std::string path = name;
    if (!ResolveLinks(path)) {
      error = ELOOP;
      return -1;
    }
    struct stat entry;
    if (::lstat(path.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode)) {
      error = S_ISDIR(entry.st_mode) ? EISDIR : EINVAL;
      return -1;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0 && errno == ELOOP) continue;
    if (fd < 0) {
      error = errno;
      return -1;
    }
    const bool known = ::fstat(fd, &opened) == 0;
    if (known && S_ISREG(opened.st_mode)) return fd;
    error = !known ? errno : S_ISDIR(opened.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return -1;
  }
  error = ELOOP;
  return -1;
}

}  // namespace

bool AppendTextLine(std::string_view name, std::string_view line, int* error) {
  int failure = 0;
  struct stat info;
  const int fd = OpenRegular(FileSystemName(ShortFileName(name)), info, failure);
  std::string bytes(line);
  bytes += "\r\n";
  if (fd >= 0) failure = AppendRegular(fd, info.st_size, bytes);
  if (fd >= 0 && ::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  if (error != nullptr) *error = failure;
  return failure == 0;
}

}  // namespace vermatik
