#pragma once

// Runs part of a test as an ordinary user. Root passes every permission check, so a case about
// refused permissions would prove nothing there (and CI runs as root): as root, the part runs in
// a forked child that gives the test's directory to the unprivileged user nobody (uid and gid
// 65534) and then becomes that user. The child's failures are printed by GoogleTest as they
// happen and reach the parent through the child's exit status. Not root: the part runs here.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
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

}  // namespace vermatik
