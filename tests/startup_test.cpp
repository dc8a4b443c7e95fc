// The program as a whole process, the way a script or a user starts it: each test runs it in a
// fresh directory without a display, so the no-display rules hold.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "scratch_dir.h"
#include "support/date_text.h"

extern char** environ;

namespace vermatik {
namespace {

struct Finished {
  int status = -1;  // exit status; -1 when the program did not end normally
  std::string out;  // standard output
  std::string err;  // standard error
};

class StartupTest : public ScratchDirTest {
 protected:
  // Runs the program with args in the scratch directory, with no display and no platform
  // chosen, and waits for it to end. With closedOutput its standard output is a pipe that
  // nobody reads any more.
  Finished Run(const std::vector<std::string>& args, bool closedOutput = false) {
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
    // As in a desktop session; without it Qt warns on standard error.
    environment.push_back("XDG_RUNTIME_DIR=" + dir_);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStore = {VERMATIK_EXE};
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
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, kErrName,
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The program starts with the default signal actions, whatever this process ignores.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigfillset(&defaults);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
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
        ADD_FAILURE() << "the program did not end";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(wstatus)) finished.status = WEXITSTATUS(wstatus);
    if (!closedOutput) finished.out = ReadBytes(kOutName);
    finished.err = ReadBytes(kErrName);
    return finished;
  }

  static constexpr const char* kOutName = "stdout.txt";
  static constexpr const char* kErrName = "stderr.txt";
};

constexpr std::string_view kTwoPositions = "50 7\r\n48 9\r\n";

// Line 2 is the free credit line: taken from the file, checked only for being one line.
std::string ExpectedGaussFile(const std::string& creditLine) {
  return "Vermatik File Conversion    Ver 25.02.2002\r\n" + creditLine + "\r\n" +
         "Date:       " + TodayText() + "\r\n" +
         "Input File: Geo.dat\r\n"
         "\r\n"
         "     Rechts   " "     Hoch     \r\n"
         "     2571.6864     5540.7588\r\n"
         "     3500.0000     5317.8852\r\n";
}

std::string SecondLine(const std::string& text) {
  const std::size_t start = text.find('\n') + 1;
  return text.substr(start, text.find('\r', start) - start);
}

TEST_F(StartupTest, BatchModeConvertsTheInputFile) {
  WriteBytes("Geo.dat", kTwoPositions);
  const Finished run = Run({"FILECON"});
  EXPECT_EQ(run.status, 0) << run.err;

  const std::string gauss = ReadBytes("Gauss.dat");
  const std::string credit = SecondLine(gauss);
  EXPECT_FALSE(credit.empty());
  EXPECT_EQ(credit.find('\n'), std::string::npos);
  EXPECT_EQ(gauss, ExpectedGaussFile(credit));

  // The console: each file line, the input titles before the column titles, and each input
  // position before its data line on the same line.
  const std::string expectedOut = "Vermatik File Conversion    Ver 25.02.2002\n" + credit + "\n" +
                                  "Date:       " + TodayText() + "\n" +
                                  "Input File: Geo.dat\n"
                                  "\n"
                                  "       Breite " "       Laenge " "   "
                                  "     Rechts   " "     Hoch     \n"
                                  "       50.0000        7.0000 >      2571.6864     5540.7588\n"
                                  "       48.0000        9.0000 >      3500.0000     5317.8852\n";
  EXPECT_EQ(run.out, expectedOut);
}

// FILECON anywhere in the command line, in any letter case, across the joined arguments.
class BatchSwitchTest : public StartupTest,
                        public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(BatchSwitchTest, SelectsBatchMode) {
  WriteBytes("Geo.dat", kTwoPositions);
  const Finished run = Run(GetParam());
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string gauss = ReadBytes("Gauss.dat");
  EXPECT_NE(gauss.find("     3500.0000     5317.8852\r\n"), std::string::npos) << gauss;
}

INSTANTIATE_TEST_SUITE_P(Startup, BatchSwitchTest,
                         ::testing::Values(std::vector<std::string>{"filecon"},
                                           std::vector<std::string>{"-x", "/FileCon"}));

// "vermatik FILECON | head -1": the echo has nowhere to go, the file is still converted.
TEST_F(StartupTest, ClosedStandardOutputDoesNotStopTheRun) {
  WriteBytes("Geo.dat", kTwoPositions);
  const Finished run = Run({"FILECON"}, true);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string gauss = ReadBytes("Gauss.dat");
  EXPECT_EQ(gauss, ExpectedGaussFile(SecondLine(gauss)));
}

TEST_F(StartupTest, MissingInputEndsWithStatusOne) {
  const Finished run = Run({"FILECON"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Datei nicht gefunden: Geo.dat\n");
  EXPECT_FALSE(std::filesystem::exists("Gauss.dat"));
}

TEST_F(StartupTest, OutputThatCannotBeCreatedEndsWithStatusOne) {
  WriteBytes("Geo.dat", kTwoPositions);
  WriteBytes("Vermatik.ini", "[Vermatik]\r\nGaussFile=missing/Gauss.dat\r\n");
  const Finished run = Run({"FILECON"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Kann Datei nicht zum Schreiben \xC3\xB6" "ffnen: missing/Gauss.dat\n");
}

// A full disk in the middle of the run: the run-time error report, and its number as the
// exit status.
TEST_F(StartupTest, WriteErrorEndsWithItsErrorNumber) {
  WriteBytes("Geo.dat", kTwoPositions);
  WriteBytes("Vermatik.ini", "[Vermatik]\r\nGaussFile=/dev/full\r\n");
  const Finished run = Run({"FILECON"});
  EXPECT_EQ(run.status, ENOSPC);
  EXPECT_NE(run.out.find("Runtime error 28 at 0000:0000.\n"), std::string::npos) << run.out;
}

// Without FILECON the program needs a window: one line on standard error, status 1.
class NoDisplayTest : public StartupTest,
                      public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(NoDisplayTest, DialogModeRefusesToStart) {
  const Finished run = Run(GetParam());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Startup, NoDisplayTest,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"FILE", "CON"}));

}  // namespace
}  // namespace vermatik
