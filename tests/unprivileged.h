#pragma once

// Runs part of a test as an ordinary user. Root passes every permission check, so a case about
// refused permissions would prove nothing there (and CI runs as root): as root, the part runs in
// a forked child that gives the test's directory to the unprivileged user nobody (uid and gid
// 65534) and then becomes that user. The child's failures are printed by GoogleTest as they
// happen and reach the parent through the child's exit status. Not root: the part runs here.
// A program that part starts must be one that user can reach: see ProgramForEveryUser.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "forked.h"

namespace vermatik {

inline constexpr uid_t kUnprivilegedUid = 65534;
inline constexpr gid_t kUnprivilegedGid = 65534;

// dir and everything below it become the unprivileged user's; body then runs as that user.
template <typename Body>
void RunUnprivileged(const std::string& dir, Body body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  RunForked("the part run as uid " + std::to_string(kUnprivilegedUid), [&] {
    bool given = ::lchown(dir.c_str(), kUnprivilegedUid, kUnprivilegedGid) == 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, error)) {
      given = given && ::lchown(entry.path().c_str(), kUnprivilegedUid, kUnprivilegedGid) == 0;
    }
    if (!given || error || ::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedGid) != 0 ||
        ::setuid(kUnprivilegedUid) != 0) {
      std::fprintf(stderr, "could not become uid %d\n", static_cast<int>(kUnprivilegedUid));
      ::_exit(2);
    }
    body();
  });
}

// The program at path as the unprivileged user can start it. A clone in a private directory
// (root's 0700 home, a mktemp -d) is closed to that user, so as root the program is copied, once
// per test program, into a directory of its own that anyone may search but only root change;
// it goes when the test program ends. The program needs nothing beside itself (the project's
// libraries are linked in). Not root: path itself. Call it before RunUnprivileged, in the
// parent: a copy made in the child would outlive it.
inline std::string ProgramForEveryUser(const std::string& path) {
  if (::geteuid() != 0) return path;
  struct Copies {
    std::filesystem::path dir;
    std::map<std::string, std::string> made;  // path -> its copy
    ~Copies() {
      std::error_code ignored;
      if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
  };
  static Copies copies;
  if (const auto found = copies.made.find(path); found != copies.made.end()) return found->second;
  namespace fs = std::filesystem;
  std::error_code error;
  if (copies.dir.empty()) {
    std::string pattern = (fs::temp_directory_path() / "vermatik-program-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "no directory for the program's copy";
      return path;
    }
    copies.dir = pattern;
    fs::permissions(copies.dir,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    error);
  }
  const fs::path copy = copies.dir / fs::path(path).filename();
  if (error || !fs::copy_file(path, copy, fs::copy_options::overwrite_existing, error) || error) {
    ADD_FAILURE() << "cannot copy " << path << " to " << copy << ": " << error.message();
    return path;
  }
  return copies.made[path] = copy.string();
}

}  // namespace vermatik
