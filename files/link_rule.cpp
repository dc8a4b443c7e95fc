/*
 * Walks a chain of links hop by hop, checking each link's owner against its directory before
 * reading the target; after a false return, path may hold an intermediate hop.
 */
#include "files/link_rule.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "files/file_replace.h"

namespace vermatik {
namespace {

bool MayFollow(const std::string& link, const struct stat& info) {
  struct stat dir;
  if (::stat(DirectoryOf(link).c_str(), &dir) != 0) return false;
  const bool stickyForAll = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return !stickyForAll || info.st_uid == ::geteuid() || info.st_uid == dir.st_uid;
}

}  // namespace

bool ResolveLinks(std::string& path) {
  constexpr int kMaxLinks = 40;  // the kernel's own limit for a path lookup
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat info;
    // A missing name also ends the walk with true, so a dangling link yields the name to create.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    if (!MayFollow(path, info)) return false;
    // The spare byte makes a full buffer mean the target outgrew the size lstat reported.
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t size = ::readlink(path.c_str(), target.data(), target.size());
    if (size < 0 || static_cast<std::size_t>(size) >= target.size()) return false;
    const std::string link(target.data(), static_cast<std::size_t>(size));
    if (link.empty()) return false;
    // A relative target counts from the link's own directory: /a/b pointing to c gives /a/c.
    path = link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
  }
  return false;
}

}  // namespace vermatik
