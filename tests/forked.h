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
#include <string>

namespace vermatik {

template <typename Body>
void RunForked(const std::string& what, Body body) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    body();
    std::fflush(nullptr);
    // _exit: the parent's objects (an application, open files) are the parent's to end.
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << what << " failed (wait status " << status << ")";
}

}  // namespace vermatik
