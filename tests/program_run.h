#pragma once

// A program as a whole process, the way a script starts it: in the current directory, with
// no display and no Qt platform chosen, standard input from /dev/null.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace vermatik {

struct Finished {
  int status = -1;  // exit status; -1 when the program did not end normally
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs program with args and waits for it to end. runtimeDir becomes XDG_RUNTIME_DIR (as in a
// desktop session); an empty one leaves it unset (ssh, cron, containers). Standard output and error
// pass through the files stdout.txt and stderr.txt of the current directory; with closedOutput
// standard output is a pipe that nobody reads any more. extraEnvironment ("NAME=value") is
// added last.
inline Finished RunWithoutDisplay(const std::string& program, const std::vector<std::string>& args,
                                  const std::string& runtimeDir, bool closedOutput = false,
                                  const std::vector<std::string>& extraEnvironment = {}) {
  constexpr const char* kOutName = "stdout.txt";
  constexpr const char* kErrName = "stderr.txt";
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const auto is = [&](std::string_view name) {
      return entry.substr(0, name.size() + 1) == std::string(name) + "=";
    };
    if (!is("DISPLAY") && !is("WAYLAND_DISPLAY") && !is("QT_QPA_PLATFORM") &&
        !is("XDG_RUNTIME_DIR")) {
      environment.emplace_back(entry);
    }
  }
  if (!runtimeDir.empty()) environment.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
  environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::vector<std::string> argStore = {program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argStore) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int pipeEnds[2] = {-1, -1};
  if (closedOutput && ::pipe(pipeEnds) != 0) ADD_FAILURE() << "no pipe";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (closedOutput) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, kOutName,
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, kErrName, O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // The program starts with the default signal actions, whatever this process ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigfillset(&defaults);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (closedOutput) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
  }
  Finished finished;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argv[0] << ": error " << spawned;
    return finished;
  }

  // A program that waits for a window event nobody sends would hang the suite.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wstatus, 0);
      ADD_FAILURE() << argv[0] << " did not end";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto read = [](const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  if (WIFEXITED(wstatus)) finished.status = WEXITSTATUS(wstatus);
  if (!closedOutput) finished.out = read(kOutName);
  finished.err = read(kErrName);
  return finished;
}

}  // namespace vermatik
