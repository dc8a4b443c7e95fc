#pragma once

// Runs part of a test in a forked child process: for a part that changes what a process holds
// once (its user, the application object and the platform theme it reads at start). The
// child's failures are printed by GoogleTest as they happen and reach the parent through the
// child's exit status; what stands for the part in the parent's message is what.

#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vermatik {

// The part that a forked child runs, and its end: a status of 1 where the part failed, else 0.
// _exit: the parent's objects (an application, open files) are the parent's to end. Returns the
// child's pid to the parent, -1 where there is no child.
template <typename Body>
pid_t ForkPart(Body body) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  return child;
}

// A part's status where its child could not enter the namespaces it runs in (fault_dirs.h,
// unprivileged.h): the part did not run.
inline constexpr int kNoNamespace = 77;

// The status of a part's child (wait status) the parent reports, what standing for the part.
inline void ExpectPartPassed(int status, const std::string& what) {
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << what << " failed (wait status " << status << ")";
}

template <typename Body>
void RunForked(const std::string& what, Body body) {
  const pid_t child = ForkPart(body);
  ASSERT_NE(child, -1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ExpectPartPassed(status, what);
}

// Several parts at once, each in a forked child of its own (what, body), reported as RunForked
// does: for parts that mostly wait, so that their waits overlap. Each child starts with the
// parent's current directory; a part that needs its own changes to it.
inline void RunForkedTogether(
    const std::vector<std::pair<std::string, std::function<void()>>>& parts) {
  std::vector<pid_t> children;
  for (const auto& part : parts) {
    const pid_t child = ForkPart(part.second);
    EXPECT_NE(child, -1) << part.first;
    children.push_back(child);
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i] == -1) continue;
    int status = 0;
    EXPECT_EQ(::waitpid(children[i], &status, 0), children[i]);
    ExpectPartPassed(status, parts[i].first);
  }
}

}  // namespace vermatik
