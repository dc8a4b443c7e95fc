#pragma once

// Runs part of a test as an ordinary user. Root passes every permission check, so a case about
// refused permissions would prove nothing there (and CI runs as root): as root, the part runs in
// a forked child that gives the test's directory to the unprivileged user nobody (uid and gid
// 65534) and then becomes that user. The child's failures are printed by GoogleTest as they
// happen and reach the parent through the child's exit status. Not root: the part runs here.
// A program that part starts must be one that user can reach: see ProgramForEveryUser. The other
// way round, a normal user runs a part that needs root as root of a user namespace: RunAsRoot.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "forked.h"

extern char** environ;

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
struct ProgramCopies {
  std::filesystem::path dir;
  std::map<std::string, std::string> made;  // path -> its copy
  void Remove() {
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    dir.clear();
    made.clear();
  }
  ~ProgramCopies() { Remove(); }
};
inline ProgramCopies& TheProgramCopies() {
  static ProgramCopies copies;
  return copies;
}

inline std::string ProgramForEveryUser(const std::string& path) {
  if (::geteuid() != 0) return path;
  ProgramCopies& copies = TheProgramCopies();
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

// The first subordinate id of this user in /etc/subuid or /etc/subgid ("name:first:count",
// the name or the number); nothing when it has none.
inline std::optional<unsigned long> FirstSubordinateId(const char* file, unsigned long id,
                                                       const std::string& name) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string owner = line.substr(0, colon);
    if (owner != name && owner != std::to_string(id)) continue;
    try {
      return std::stoul(line.substr(colon + 1));
    } catch (...) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Runs program with args and waits: true when it ended with 0.
inline bool Ran(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::vector<std::string> store = args;
  for (std::string& arg : store) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs part of a test as root would, for a case that gives files to another user, becomes one
// or mounts. As root: here. A normal user: in a forked child that is root of a user namespace
// of its own, where the user itself is uid and gid 0 and its first subordinate ids (/etc/subuid
// and /etc/subgid, mapped by newuidmap and newgidmap of the package uidmap) are 65534, the user
// nobody of RunUnprivileged; a mount namespace of its own comes with it. Such a root passes
// the permission checks on the files of those two users, which are all the test's own. When
// the part is done, dir (the test's directory) and all below it are the user's again and
// searchable, so that the test can remove it. False where no such namespace can be had (no
// subordinate ids, no newuidmap, user namespaces switched off): the part did not run.
template <typename Body>
bool RunAsRoot(const std::string& dir, Body body) {
  if (::geteuid() == 0) {
    body();
    return true;
  }
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  const passwd* user = ::getpwuid(uid);
  const std::string name = user != nullptr ? user->pw_name : "";
  const auto subuid = FirstSubordinateId("/etc/subuid", uid, name);
  const auto subgid = FirstSubordinateId("/etc/subgid", gid, name);
  constexpr const char* kNewUidMap = "/usr/bin/newuidmap";
  constexpr const char* kNewGidMap = "/usr/bin/newgidmap";
  if (!subuid || !subgid || ::access(kNewUidMap, X_OK) != 0 || ::access(kNewGidMap, X_OK) != 0) {
    return false;
  }
  int unshared[2];
  int mapped[2];
  if (::pipe(unshared) != 0) return false;
  if (::pipe(mapped) != 0) {
    ::close(unshared[0]);
    ::close(unshared[1]);
    return false;
  }
  const pid_t child = ForkPart([&] {
    ::close(unshared[0]);
    ::close(mapped[1]);
    const char entered = ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 ? 'y' : 'n';
    char answer = 'n';
    if (::write(unshared[1], &entered, 1) != 1 || entered != 'y' ||
        ::read(mapped[0], &answer, 1) != 1 || answer != 'y' || ::setresgid(0, 0, 0) != 0 ||
        ::setresuid(0, 0, 0) != 0 || ::setgroups(0, nullptr) != 0) {
      ::_exit(kNoNamespace);
    }
    body();
    // Back to the user (uid 0 here), directories open to it, for the parent's clean-up.
    std::error_code error;
    ::lchown(dir.c_str(), 0, 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             dir, std::filesystem::directory_options::skip_permission_denied, error)) {
      ::lchown(entry.path().c_str(), 0, 0);
      struct stat info;
      if (::lstat(entry.path().c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        ::chmod(entry.path().c_str(), (info.st_mode & 07777) | 0700);
      }
    }
    TheProgramCopies().Remove();  // a copy made here is this child's
  });
  ::close(unshared[1]);
  ::close(mapped[0]);
  bool ok = child > 0;
  char entered = 'n';
  ok = ok && ::read(unshared[0], &entered, 1) == 1 && entered == 'y';
  const std::string pid = std::to_string(child);
  ok = ok &&
       Ran({kNewUidMap, pid, "0", std::to_string(uid), "1", std::to_string(kUnprivilegedUid),
            std::to_string(*subuid), "1"}) &&
       Ran({kNewGidMap, pid, "0", std::to_string(gid), "1", std::to_string(kUnprivilegedGid),
            std::to_string(*subgid), "1"});
  const char answer = ok ? 'y' : 'n';
  if (child > 0) {
    [[maybe_unused]] const ssize_t told = ::write(mapped[1], &answer, 1);
  }
  ::close(unshared[0]);
  ::close(mapped[1]);
  if (child <= 0) return false;
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoNamespace) return false;
  ExpectPartPassed(status, "the part run as root of a user namespace");
  return true;
}

}  // namespace vermatik

// At the top of a test (of a ScratchDirTest) that needs root: a normal user runs the whole test
// body again as root of a user namespace of its own (RunAsRoot), or skips it where none can be
// had, saying why.
#define VERMATIK_NEED_ROOT(why)                                                         \
  do {                                                                                  \
    if (::geteuid() != 0) {                                                             \
      if (!::vermatik::RunAsRoot(dir_, [this] { TestBody(); })) {                       \
        GTEST_SKIP() << "as a normal user without subordinate ids (uidmap): " << (why); \
      }                                                                                 \
      return;                                                                           \
    }                                                                                   \
  } while (false)
