// Faults around a batch run, with the program as a whole process: a full disk, a device that
// fails at write-back, output that cannot be created or may not be written through a link,
// input that cannot be read, runs killed or started twice at once. Each run ends with its
// console report and exit status, and no file is lost, mixed or half-written: the old output
// survives whole under its own name or as the backup, and a failed run changes nothing.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "fault_dirs.h"
#include "program_run.h"
#include "scratch_dir.h"
#include "text/cp1252.h"
#include "text/messages.h"
#include "traced_run.h"
#include "unprivileged.h"

namespace vermatik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOldOutput = "     1.0000     2.0000\r\nan earlier run\r\n";
constexpr const char* kOldBackup = "the run before that\r\n";

class BatchFaultTest : public ScratchDirTest {
 protected:
  // The settings of the run; the echo is off, so the console holds only the reports.
  void Settings(const std::string& geoFile, const std::string& gaussFile) {
    WriteBytes("Vermatik.ini", "[Vermatik]\r\nGeoFile=" + geoFile + "\r\nGaussFile=" + gaussFile +
                                   "\r\nEchoOutput=False\r\n");
  }
  Finished RunBatch(const std::string& program = VERMATIK_EXE) {
    return RunWithoutDisplay(program, {"FILECON"}, dir_);
  }
  // The same run in the directory cwd, not waited for; its console goes nowhere.
  pid_t StartBatch(const std::string& cwd = ".") {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(cwd.c_str()) != 0) ::_exit(126);
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::execl(VERMATIK_EXE, VERMATIK_EXE, "FILECON", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  }

  // A run over an old output and backup in dir that a read or write error stops: its report
  // and exit status, and both old files as they were, with nothing beside them.
  void ExpectStoppedBy(int error, const std::string& geoFile, const std::string& dir) {
    Settings(geoFile, dir + "/Gauss.dat");
    const Finished run = RunBatch();
    EXPECT_EQ(run.status, error);
    EXPECT_EQ(run.out, "Runtime error " + std::to_string(error) + " at 0000:0000.\n");
    ExpectOldFilesIn(dir);
  }
  void WriteOldFiles(const std::string& dir) {
    WriteBytes(dir + "/Gauss.dat", kOldOutput);
    WriteBytes(dir + "/Gauss.bak", kOldBackup);
  }
  void ExpectOldFilesIn(const std::string& dir) {
    EXPECT_EQ(ReadBytes(dir + "/Gauss.dat"), kOldOutput);
    EXPECT_EQ(ReadBytes(dir + "/Gauss.bak"), kOldBackup);
    for (const std::string& name : EntriesOf(dir)) {
      EXPECT_EQ(name.find(".part"), std::string::npos) << name;
    }
  }

  static std::string Positions(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += std::to_string(47 + i % 7) + " " + std::to_string(6 + i % 9) + "\r\n";
    }
    return text;
  }
};

// A full 64 KiB disk stops the run with status 28; the retry a script makes fails the same way.
// Neither touches the old output or its backup, and neither leaves its part behind.
TEST_F(BatchFaultTest, FullDiskAndItsRetryKeepTheOldOutputWhole) {
  VERMATIK_OWN_MOUNTS();
  WriteBytes("Geo.dat", Positions(5000));  // about 150 KB of output
  fs::create_directory("full");
  const TmpfsMount disk(dir_ + "/full", 64);
  VERMATIK_NEED_MOUNT(disk, "a tmpfs needs root or a user namespace");
  WriteOldFiles("full");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first run" : "retry");
    ExpectStoppedBy(ENOSPC, "Geo.dat", "full");
    EXPECT_EQ(EntriesOf("full"), (std::vector<std::string>{"Gauss.bak", "Gauss.dat"}));
  }
}

// The device under the file system fails when the kernel writes the pages back, after every
// write() succeeded: the sync before the new output takes its name finds the error, and the
// run reports it with its status, never 0. The old output and its backup are untouched.
TEST_F(BatchFaultTest, WriteBackErrorIsReportedAndKeepsTheOldOutput) {
  WriteBytes("Geo.dat", Positions(200000));  // about 6 MB of output
  fs::create_directory("failing");
  const FailingDiskMount disk(dir_ + "/failing", 2048, 16 * 1024);
  VERMATIK_NEED_MOUNT(disk, "a failing disk needs root, loop devices and mkfs.ext2");
  WriteOldFiles("failing");
  ::sync();  // the old files reach the device while it still has room
  Settings("Geo.dat", "failing/Gauss.dat");
  const Finished run = RunBatch();
  EXPECT_TRUE(run.status == ENOSPC || run.status == EIO) << run.status;
  EXPECT_EQ(run.out, "Runtime error " + std::to_string(run.status) + " at 0000:0000.\n");
  ExpectOldFilesIn("failing");
}

// The backup cannot be made in a read-only directory, so the old output is not emptied.
TEST_F(BatchFaultTest, ReadOnlyOutputDirectoryKeepsTheOldOutputWhole) {
  WriteBytes("Geo.dat", Positions(3));
  const ReadOnlyDirectory out(dir_ + "/out", {{"Gauss.dat", kOldOutput}});
  if (!out.Usable()) GTEST_SKIP() << "no read-only directory can be had here";
  Settings("Geo.dat", "out/Gauss.dat");
  const Finished run = RunBatch();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, Cp1252ToUtf8(kCannotWrite) + "out/Gauss.dat\n");
  EXPECT_EQ(ReadBytes("out/Gauss.dat"), kOldOutput);
  EXPECT_EQ(EntriesOf("out"), std::vector<std::string>{"Gauss.dat"});
}

// Outputs that cannot be created for any user, root included: below a regular file, and a
// directory of the name. Neither the file nor the directory changes.
TEST_F(BatchFaultTest, OutputThatCannotBeCreatedLeavesEverythingAsItWas) {
  const std::string positions = Positions(3);
  WriteBytes("Geo.dat", positions);
  fs::create_directory("out.d");
  for (const std::string gaussFile : {"Geo.dat/Gauss.dat", "out.d"}) {
    Settings("Geo.dat", gaussFile);
    const Finished run = RunBatch();
    EXPECT_EQ(run.status, 1) << gaussFile;
    EXPECT_EQ(run.out, Cp1252ToUtf8(kCannotWrite) + gaussFile + "\n");
  }
  EXPECT_EQ(ReadBytes("Geo.dat"), positions);
  EXPECT_TRUE(fs::is_directory("out.d"));
  EXPECT_TRUE(fs::is_empty("out.d"));
  EXPECT_EQ(EntriesOf("."), (std::vector<std::string>{"Geo.dat", "Vermatik.ini", "out.d",
                                                      "stderr.txt", "stdout.txt"}));
}

// An input that is gone, a directory or (for a normal user) unreadable: the report, status 1,
// and the old output untouched, with no backup made.
TEST_F(BatchFaultTest, InputThatCannotBeOpenedTouchesNoOutput) {
  fs::create_directory("input.d");
  WriteBytes("locked.dat", Positions(3));
  ::chmod("locked.dat", 0);
  std::vector<std::string> inputs = {"removed.dat", "input.d"};
  if (!IsRoot()) inputs.push_back("locked.dat");  // root reads it all the same
  for (const std::string& geoFile : inputs) {
    WriteBytes("Gauss.dat", kOldOutput);
    Settings(geoFile, "Gauss.dat");
    const Finished run = RunBatch();
    EXPECT_EQ(run.status, 1) << geoFile;
    EXPECT_EQ(run.out, "Datei nicht gefunden: " + geoFile + "\n");
    EXPECT_EQ(ReadBytes("Gauss.dat"), kOldOutput) << geoFile;
    EXPECT_FALSE(fs::exists("Gauss.bak")) << geoFile;
  }
}

// A read that fails after both files are open (reading /proc/self/mem at address 0 is an I/O
// error for everyone), after the header went out: the report with EIO, status 5, the old files.
TEST_F(BatchFaultTest, ReadErrorStopsWithItsNumberAndKeepsTheOldOutput) {
  WriteOldFiles(".");
  ExpectStoppedBy(EIO, "/proc/self/mem", ".");
}

// Output onto its own input: the input is already open when it becomes the backup, so the run
// reads it to the end and it survives whole.
TEST_F(BatchFaultTest, OutputOntoTheInputKeepsTheInputAsTheBackup) {
  const std::string positions = Positions(4);
  WriteBytes("Geo.dat", positions);
  Settings("Geo.dat", "Gauss.dat");
  ASSERT_EQ(RunBatch().status, 0);
  const std::string converted = ReadBytes("Gauss.dat");

  Settings("Geo.dat", "Geo.dat");
  EXPECT_EQ(RunBatch().status, 0);
  EXPECT_EQ(ReadBytes("Geo.bak"), positions);
  EXPECT_EQ(ReadBytes("Geo.dat"), converted);
}

// An output name that is a link to a regular file, or to nothing, is never written through:
// not to a file elsewhere, not to the input (which is converted whole), not to create a file
// outside the directory. The run is refused with status 1 and everything stays as it was.
TEST_F(BatchFaultTest, OutputLinksToFilesAreRefusedAndNothingChanges) {
  const std::string positions = Positions(3);
  fs::create_directory("elsewhere");
  WriteBytes("elsewhere/precious.txt", "precious\r\n");
  WriteBytes("Geo.dat", positions);
  for (const std::string target : {"../elsewhere/precious.txt", "../Geo.dat", "../elsewhere/new"}) {
    SCOPED_TRACE(target);
    fs::create_directory("out");
    fs::create_symlink(target, "out/Gauss.dat");
    Settings("Geo.dat", "out/Gauss.dat");
    const Finished run = RunBatch();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, Cp1252ToUtf8(kCannotWrite) + "out/Gauss.dat\n");
    EXPECT_EQ(EntriesOf("out"), std::vector<std::string>{"Gauss.dat"});
    EXPECT_EQ(fs::read_symlink("out/Gauss.dat"), target);
    fs::remove_all("out");
  }
  EXPECT_EQ(ReadBytes("elsewhere/precious.txt"), "precious\r\n");
  EXPECT_EQ(EntriesOf("elsewhere"), std::vector<std::string>{"precious.txt"});
  EXPECT_EQ(ReadBytes("Geo.dat"), positions);
}

// Devices and pipes are written through as before: /dev/stdout (a link into /proc), /dev/null
// and a FIFO that another process reads.
TEST_F(BatchFaultTest, DevicesAndPipesAreWrittenThrough) {
  WriteBytes("Geo.dat", "52.5 13.4\r\n");
  const std::string line = "     4595.0603     5819.3018\r\n";
  const auto Settings = [this](const std::string& geoFile, const std::string& gaussFile) {
    WriteBytes("Vermatik.ini", "[Vermatik]\r\nGeoFile=" + geoFile + "\r\nGaussFile=" + gaussFile +
                                   "\r\nEchoOutput=False\r\nMitHeader=False\r\n");
  };
  Settings("Geo.dat", "/dev/stdout");
  Finished run = RunBatch();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, line);

  Settings("Geo.dat", "/dev/null");
  EXPECT_EQ(RunBatch().status, 0);

  ASSERT_EQ(::mkfifo("Gauss.dat", 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadBytes("Gauss.dat"); });
  Settings("Geo.dat", "Gauss.dat");
  run = RunBatch();
  reader.join();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(received, line);
  EXPECT_TRUE(fs::is_fifo("Gauss.dat"));
  EXPECT_FALSE(fs::exists("Gauss.bak"));
}

// Runs killed with SIGKILL at fixed points of the writing: as soon as the new output's hidden
// part exists, and once it holds an eighth, a quarter and a half of its bytes. Each run
// is stopped there first and seen inside the writing (its part short, the old output still in
// place) before it dies: afterwards the old output is whole under Gauss.dat and no backup
// exists. A run left to finish puts the old output under Gauss.bak and the complete new one
// under Gauss.dat. At most the last killed run's part is left beside them: each run removes
// what earlier ones left.
TEST_F(BatchFaultTest, KilledRunsLeaveTheOldOutputWhole) {
  WriteBytes("Geo.dat", Positions(300000));
  Settings("Geo.dat", "Gauss.dat");
  ASSERT_EQ(RunBatch().status, 0);
  const std::string complete = ReadBytes("Gauss.dat");
  // The part of the run with this process id: its name carries the id.
  const auto partOf = [](pid_t pid) -> std::string {
    const std::string stem = ".Gauss.dat." + std::to_string(pid) + "-";
    for (const std::string& name : EntriesOf(".")) {
      if (name.rfind(stem, 0) == 0 && name.ends_with(".part")) return name;
    }
    return "";
  };
  const auto partSize = [](const std::string& name) {
    std::error_code gone;
    const auto size = fs::file_size(name, gone);
    return gone ? std::uintmax_t{0} : size;
  };

  constexpr double kNotKilled = 2.0;  // the run ends on its own
  for (const double point : {0.0, 0.125, 0.25, 0.5, kNotKilled, 0.5, 0.25, 0.125, 0.0}) {
    SCOPED_TRACE(point);
    WriteBytes("Gauss.dat", kOldOutput);
    fs::remove("Gauss.bak");
    const pid_t pid = StartBatch();
    int status = 0;
    if (point == kNotKilled) {
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      EXPECT_EQ(ReadBytes("Gauss.dat"), complete);
      EXPECT_EQ(ReadBytes("Gauss.bak"), kOldOutput);
      continue;
    }
    const auto wanted = static_cast<std::uintmax_t>(point * static_cast<double>(complete.size()));
    std::string name;
    bool ended = false;
    while (!(ended = ::waitpid(pid, &status, WNOHANG) == pid)) {
      name = partOf(pid);
      if (!name.empty() && partSize(name) >= wanted) break;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_FALSE(ended) << "the run ended before the point";
    ::kill(pid, SIGSTOP);
    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(status));
    ASSERT_LT(partSize(name), complete.size()) << "stopped after the writing";
    ASSERT_EQ(ReadBytes("Gauss.dat"), kOldOutput) << "stopped after the output took its name";
    ::kill(pid, SIGKILL);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadBytes("Gauss.dat"), kOldOutput);
    EXPECT_FALSE(fs::exists("Gauss.bak"));
    int parts = 0;
    for (const std::string& entry : EntriesOf(".")) {
      if (entry.rfind(".Gauss.dat.", 0) == 0 && entry.ends_with(".part")) ++parts;
    }
    EXPECT_EQ(parts, 1);
  }
  ASSERT_EQ(RunBatch().status, 0);
  EXPECT_EQ(EntriesOf("."), (std::vector<std::string>{"Gauss.bak", "Gauss.dat", "Geo.dat",
                                                      "Vermatik.ini", "stderr.txt", "stdout.txt"}));
}

// Runs stopped by Ctrl-C, SIGTERM and SIGHUP inside the writing (seen stopped there first, as
// above): each ends by its signal and takes its lock file and its hidden part with it, so the
// next run of any user into the directory is not refused; the old files are as they were.
TEST_F(BatchFaultTest, RunEndedByASignalRemovesItsLockAndPart) {
  WriteBytes("Geo.dat", Positions(300000));
  Settings("Geo.dat", "Gauss.dat");
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    WriteOldFiles(".");
    const pid_t pid = StartBatch();
    int status = 0;
    bool writing = false;
    bool ended = false;
    while (!writing && !(ended = ::waitpid(pid, &status, WNOHANG) == pid)) {
      for (const std::string& name : EntriesOf(".")) writing = writing || name.ends_with(".part");
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ASSERT_FALSE(ended) << "the run ended before it was writing";
    ::kill(pid, SIGSTOP);
    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
    ASSERT_TRUE(fs::exists(".Vermatik.lock"));
    ::kill(pid, signalNumber);
    ::kill(pid, SIGCONT);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
    EXPECT_FALSE(fs::exists(".Vermatik.lock"));
    ExpectOldFilesIn(".");
  }
}

// Two runs of different inputs onto one output, started together: each ends with 0 or refuses
// with status 1; Gauss.dat is the whole output of one of them, never a mix, and while one run
// was refused the old output is the backup.
TEST_F(BatchFaultTest, TwoRunsAtOnceGiveOneWholeOutputOrOneRefuses) {
  // Each run has its own directory, profile and input; both write ../Gauss.dat.
  std::string second;
  for (int i = 0; i < 200000; ++i) second += "-33." + std::to_string(i % 97) + " 18.4\r\n";
  const std::string inputs[] = {Positions(200000), second};
  std::string outputs[2];
  for (int i = 0; i < 2; ++i) {
    const std::string run = i == 0 ? "a" : "b";
    fs::create_directory(run);
    WriteBytes(run + "/Geo.dat", inputs[i]);
    WriteBytes(run + "/Vermatik.ini",
               "[Vermatik]\r\nGaussFile=../Gauss.dat\r\nEchoOutput=False\r\n");
    const pid_t pid = StartBatch(run);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    outputs[i] = ReadBytes("Gauss.dat");
  }
  ASSERT_NE(outputs[0], outputs[1]);

  int refusals = 0;
  for (int trial = 0; trial < 6; ++trial) {
    SCOPED_TRACE(trial);
    fs::remove("Gauss.bak");
    WriteBytes("Gauss.dat", kOldOutput);
    const pid_t pids[] = {StartBatch("a"), StartBatch("b")};
    int codes[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
      int status = 0;
      ASSERT_EQ(::waitpid(pids[i], &status, 0), pids[i]);
      ASSERT_TRUE(WIFEXITED(status));
      codes[i] = WEXITSTATUS(status);
      EXPECT_TRUE(codes[i] == 0 || codes[i] == 1) << codes[i];
    }
    EXPECT_LT(codes[0] + codes[1], 2) << "both refused";
    const std::string now = ReadBytes("Gauss.dat");
    EXPECT_TRUE(now == outputs[0] || now == outputs[1]) << "a mixed or cut output";
    if (codes[0] == 1 || codes[1] == 1) {
      ++refusals;
      EXPECT_EQ(now, outputs[codes[0] == 0 ? 0 : 1]);
      EXPECT_EQ(ReadBytes("Gauss.bak"), kOldOutput);
    }
  }
  EXPECT_GE(refusals, 1);  // the runs did overlap
}

// A directory that may be written and searched but not read (mode 0300), as a normal user:
// the run replaces the output and keeps the old one as the backup, with status 0 (the
// directory cannot be opened to sync it, the file system is synced instead), and its lock
// still holds: while the lock file is held, a run there is refused and changes nothing.
TEST_F(BatchFaultTest, UnreadableOutputDirectoryIsReplacedAndLocked) {
  WriteBytes("Geo.dat", Positions(3));
  fs::create_directory("out");
  WriteOldFiles("out");
  Settings("Geo.dat", "out/Gauss.dat");
  ASSERT_EQ(RunBatch().status, 0);
  const std::string converted = ReadBytes("out/Gauss.dat");
  WriteOldFiles("out");
  const std::string program = ProgramForEveryUser(VERMATIK_EXE);
  RunUnprivileged(dir_, [&] {
    ASSERT_EQ(::chmod("out", 0300), 0);
    Finished run = RunBatch(program);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(ReadBytes("out/Gauss.dat"), converted);
    EXPECT_EQ(ReadBytes("out/Gauss.bak"), kOldOutput);

    WriteOldFiles("out");
    const int lock = ::open("out/.Vermatik.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    run = RunBatch(program);
    ::close(lock);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, Cp1252ToUtf8(kCannotWrite) + "out/Gauss.dat\n");
    EXPECT_NE(run.err.find("another run is writing"), std::string::npos) << run.err;
    ASSERT_EQ(::chmod("out", 0700), 0);
    ExpectOldFilesIn("out");
  });
}

// A run killed at each step of putting the new output in place (strace kills it as it enters
// the system call): Gauss.dat is the old output or the complete new one at every moment, and
// Gauss.bak the old backup or the old output.
TEST_F(BatchFaultTest, RunKilledBetweenTheRenamesLeavesAWholeOutput) {
  WriteBytes("Geo.dat", Positions(50));
  Settings("Geo.dat", "Gauss.dat");
  ASSERT_EQ(RunBatch().status, 0);
  const std::string complete = ReadBytes("Gauss.dat");
  for (const std::string injection : {"link:when=1", "rename:when=1", "rename:when=2"}) {
    SCOPED_TRACE(injection);
    WriteOldFiles(".");
    const Finished run =
        RunWithoutDisplay(VERMATIK_STRACE,
                          {"-f", "-o", "/dev/null", "-E", AsanOptionsForTracedRun(), "-e",
                           "inject=" + injection.substr(0, injection.find(':')) +
                               ":signal=SIGKILL" + injection.substr(injection.find(':')),
                           VERMATIK_EXE, "FILECON"},
                          dir_);
    EXPECT_NE(run.status, 0) << "the run was not killed";
    const std::string now = ReadBytes("Gauss.dat");
    EXPECT_TRUE(now == kOldOutput || now == complete) << now;
    const std::string backup = ReadBytes("Gauss.bak");
    EXPECT_TRUE(backup == kOldBackup || backup == kOldOutput) << backup;
    ASSERT_EQ(RunBatch().status, 0);  // the next run puts everything right
    EXPECT_EQ(ReadBytes("Gauss.dat"), complete);
  }
}

// Each step of putting the new output in place that fails (strace makes every occurrence of
// fsync, link and rename fail in turn, with an I/O error and a full disk): the run reports the
// failure with its status, and the old output and the old backup are as they were, with
// nothing beside them. Past the last step that counts (the sync after the output took its
// name is not reported), the run succeeds and the old output is the backup.
TEST_F(BatchFaultTest, FailingStepOfThePuttingInPlaceKeepsBothOldFiles) {
  WriteBytes("Geo.dat", Positions(50));
  Settings("Geo.dat", "Gauss.dat");
  ASSERT_EQ(RunBatch().status, 0);
  const std::string complete = ReadBytes("Gauss.dat");
  for (const std::string call : {"fsync", "link", "rename"}) {
    for (const int error : {EIO, ENOSPC}) {
      constexpr int kMostOccurrences = 8;  // each call happens at most three times
      bool passed = false;
      for (int when = 1; when <= kMostOccurrences && !passed; ++when) {
        const std::string injection = call + ":error=" + (error == EIO ? "EIO" : "ENOSPC") +
                                      ":when=" + std::to_string(when);
        SCOPED_TRACE(injection);
        WriteOldFiles(".");
        const Finished run =
            RunWithoutDisplay(VERMATIK_STRACE,
                              {"-f", "-o", "/dev/null", "-E", AsanOptionsForTracedRun(), "-e",
                               "inject=" + injection, VERMATIK_EXE, "FILECON"},
                              dir_);
        passed = run.status == 0;
        if (passed) {
          EXPECT_EQ(ReadBytes("Gauss.dat"), complete);
          EXPECT_EQ(ReadBytes("Gauss.bak"), kOldOutput);
          EXPECT_GT(when, 1) << "nothing was injected";
        } else {
          EXPECT_EQ(run.status, error);
          EXPECT_EQ(run.out, "Runtime error " + std::to_string(error) + " at 0000:0000.\n");
          ExpectOldFilesIn(".");
        }
      }
      EXPECT_TRUE(passed) << call << " fails at more occurrences than a run has";
    }
  }
}

// A SIGTERM that comes while the new output is put in place (strace sends it as the run enters
// the hard link, either rename or the last sync) waits until that is done: the run ends by it
// with the complete new output in place and the old one as the backup, and leaves no lock file
// or part behind.
TEST_F(BatchFaultTest, SignalWhileTheOutputIsPutInPlaceWaitsForIt) {
  WriteBytes("Geo.dat", Positions(50));
  Settings("Geo.dat", "Gauss.dat");
  ASSERT_EQ(RunBatch().status, 0);
  const std::string complete = ReadBytes("Gauss.dat");
  for (const std::string step : {"link:when=2", "rename:when=1", "rename:when=2", "fsync:when=3"}) {
    SCOPED_TRACE(step);
    WriteOldFiles(".");
    const std::string call = step.substr(0, step.find(':'));
    const Finished run =
        RunWithoutDisplay(VERMATIK_STRACE,
                          {"-f", "-o", "/dev/null", "-E", AsanOptionsForTracedRun(), "-e",
                           "inject=" + call + ":signal=SIGTERM" + step.substr(step.find(':')),
                           VERMATIK_EXE, "FILECON"},
                          dir_);
    EXPECT_NE(run.status, 0) << "the run did not end by the signal";
    EXPECT_EQ(ReadBytes("Gauss.dat"), complete);
    EXPECT_EQ(ReadBytes("Gauss.bak"), kOldOutput);
    EXPECT_EQ(EntriesOf("."),
              (std::vector<std::string>{"Gauss.bak", "Gauss.dat", "Geo.dat", "Vermatik.ini",
                                        "stderr.txt", "stdout.txt"}));
  }
}

// Anyone who can read the output's directory could lock it: a lock held on the directory
// itself by another user (uid 65534) no longer stops the run.
TEST_F(BatchFaultTest, LockOnTheDirectoryByAnotherUserDoesNotStopTheRun) {
  WriteBytes("Geo.dat", Positions(3));
  WriteOldFiles(".");
  ASSERT_EQ(::chmod(".", 0755), 0);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::fflush(nullptr);
  const pid_t holder = ::fork();
  if (holder == 0) {
    if (IsRoot() && (::setgid(kUnprivilegedGid) != 0 || ::setuid(kUnprivilegedUid) != 0)) {
      ::_exit(2);
    }
    const int dir = ::open(".", O_RDONLY | O_DIRECTORY);
    if (dir < 0 || ::flock(dir, LOCK_EX) != 0 || ::write(ready[1], "x", 1) != 1) ::_exit(3);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  Settings("Geo.dat", "Gauss.dat");
  const Finished run = RunBatch();
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(ReadBytes("Gauss.bak"), kOldOutput);
}

// A lock file that belongs to another user is refused (as root in CI: the file is given to uid
// 65534): the console line other programs look for, the cause on standard error, nothing changed.
TEST_F(BatchFaultTest, LockFileOfAnotherUserIsRefusedWithItsCause) {
  VERMATIK_NEED_ROOT("only root can give a file to another user");
  WriteBytes("Geo.dat", Positions(3));
  WriteOldFiles(".");
  WriteBytes(".Vermatik.lock", "");
  ASSERT_EQ(::chown(".Vermatik.lock", kUnprivilegedUid, kUnprivilegedGid), 0);
  ASSERT_EQ(::chmod(".Vermatik.lock", 0600), 0);
  Settings("Geo.dat", "Gauss.dat");
  const Finished run = RunBatch();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, Cp1252ToUtf8(kCannotWrite) + "Gauss.dat\n");
  EXPECT_NE(run.err.find("belongs to another user"), std::string::npos) << run.err;
  ExpectOldFilesIn(".");
}

// The lock file's own name as the output, however it is spelt, is refused: the new output
// would take the lock's name and go with it when the run ends, leaving nothing anywhere.
TEST_F(BatchFaultTest, LockFileAsTheOutputIsRefused) {
  WriteBytes("Geo.dat", Positions(3));
  fs::create_directory("sub");
  for (const std::string gaussFile :
       {".Vermatik.lock", "./.Vermatik.lock", "sub/../.Vermatik.lock"}) {
    SCOPED_TRACE(gaussFile);
    Settings("Geo.dat", gaussFile);
    const Finished run = RunBatch();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, Cp1252ToUtf8(kCannotWrite) + gaussFile + "\n");
    EXPECT_NE(run.err.find("lock file"), std::string::npos) << run.err;
    EXPECT_EQ(EntriesOf("."), (std::vector<std::string>{"Geo.dat", "Vermatik.ini", "stderr.txt",
                                                        "stdout.txt", "sub"}));
  }
}

// Sparse profiles of 64 GiB and 1 TiB (no block of the disk used): the run reads each as it
// reads an unreadable profile, every setting at its default, converts Geo.dat into Gauss.dat
// and ends with status 0, never with an allocation failure; the profile stays as it was.
TEST_F(BatchFaultTest, HugeSparseProfileReadsAsAnUnreadableOne) {
  WriteBytes("Geo.dat", "52 13\r\n");
  for (const off_t size : {off_t{64} << 30, off_t{1} << 40}) {
    SCOPED_TRACE(size);
    fs::remove("Gauss.dat");
    WriteBytes("Vermatik.ini", "");
    ASSERT_EQ(::truncate("Vermatik.ini", size), 0);
    const Finished run = RunBatch();
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(ReadBytes("Gauss.dat").find("4568.6688     5763.2229\r\n"), std::string::npos);
    EXPECT_EQ(fs::file_size("Vermatik.ini"), static_cast<std::uintmax_t>(size));
  }
}

// File names with control characters (an ESC sequence that would retitle or clear the
// terminal, a bell, a backspace) show escaped wherever the run quotes them on its console and
// standard error: the input's name in the echoed header and in a notice of a guessed number, a
// missing input, an output that cannot be written and its cause.
TEST_F(BatchFaultTest, ControlCharactersInFileNamesAreShownEscaped) {
  const std::string input = "\x1B]0;owned\x07geo\b.dat";
  const std::string shown = "\\x1B]0;owned\\x07geo\\x08.dat";
  WriteBytes(input, "52x 13\r\n");  // a guessed latitude: the notice names the input
  const auto run = [&](const std::string& geoFile, const std::string& gaussFile) {
    WriteBytes("Vermatik.ini", "[Vermatik]\r\nGeoFile=" + geoFile + "\r\nGaussFile=" + gaussFile +
                                   "\r\nEchoOutput=True\r\n");
    return RunBatch();
  };
  Finished done = run(input, "Gauss.dat");
  EXPECT_EQ(done.status, 0);
  EXPECT_NE(done.out.find("Input File: " + shown + "\n"), std::string::npos) << done.out;
  EXPECT_EQ(done.out.find('\x1B'), std::string::npos);
  EXPECT_NE(done.err.find("vermatik: " + shown + ": Zeile 1:"), std::string::npos) << done.err;
  EXPECT_EQ(done.err.find('\x1B'), std::string::npos);

  done = run("\x1B[2Jgone.dat", "Gauss.dat");
  EXPECT_EQ(done.status, 1);
  EXPECT_EQ(done.out, "Datei nicht gefunden: \\x1B[2Jgone.dat\n");

  fs::create_directory("\x1B[2J.d");
  ASSERT_EQ(::symlink("nowhere", "\x1B[2J.d/Gauss.dat"), 0);
  done = run(input, "\x1B[2J.d/Gauss.dat");
  EXPECT_EQ(done.status, 1);
  EXPECT_EQ(done.out, Cp1252ToUtf8(kCannotWrite) + "\\x1B[2J.d/Gauss.dat\n");
  WriteBytes("\x1B[2J.d/.Vermatik.lock", "");
  ::unlink("\x1B[2J.d/Gauss.dat");
  const int lock = ::open("\x1B[2J.d/.Vermatik.lock", O_RDWR | O_CLOEXEC);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  done = run(input, "\x1B[2J.d/Gauss.dat");
  ::close(lock);
  EXPECT_EQ(done.status, 1);
  EXPECT_NE(done.err.find("vermatik: \\x1B[2J.d/Gauss.dat: another run"), std::string::npos)
      << done.err;
  EXPECT_EQ(done.err.find('\x1B'), std::string::npos) << done.err;
}

// The new output takes the old one's mode, and its owner where the run may (root).
TEST_F(BatchFaultTest, NewOutputTakesTheOldOnesModeAndOwner) {
  WriteBytes("Geo.dat", Positions(3));
  Settings("Geo.dat", "Gauss.dat");
  const uid_t owner = IsRoot() ? kUnprivilegedUid : ::geteuid();
  for (const mode_t mode : {0600, 0640, 0664}) {
    SCOPED_TRACE(mode);
    WriteOldFiles(".");
    ASSERT_EQ(::chmod("Gauss.dat", mode), 0);
    ASSERT_EQ(::chown("Gauss.dat", owner, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(RunBatch().status, 0);
    struct stat status {};
    ASSERT_EQ(::stat("Gauss.dat", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode);
    EXPECT_EQ(status.st_uid, owner);
    EXPECT_NE(ReadBytes("Gauss.dat"), kOldOutput);
  }
}

// Outputs that rename() could not replace are refused before anything is converted, with the
// usual line and status 1, and stay as they were: a file bind-mounted over Gauss.dat (by a
// normal user in a mount namespace of its own, where the program runs too) ...
TEST_F(BatchFaultTest, BindMountedOutputIsRefusedFirst) {
  VERMATIK_OWN_MOUNTS();
  WriteBytes("Geo.dat", Positions(3));
  WriteOldFiles(".");
  WriteBytes("mounted.txt", "mounted\r\n");
  ASSERT_EQ(::mount("mounted.txt", "Gauss.dat", nullptr, MS_BIND, nullptr), 0);
  Settings("Geo.dat", "Gauss.dat");
  Finished run = RunBatch();
  ::umount2("Gauss.dat", MNT_DETACH);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, Cp1252ToUtf8(kCannotWrite) + "Gauss.dat\n");
  EXPECT_NE(run.err.find("mount point"), std::string::npos) << run.err;
  EXPECT_EQ(ReadBytes("mounted.txt"), "mounted\r\n");
  ExpectOldFilesIn(".");
}

// ... and (run as uid 65534) root's Gauss.dat or Gauss.bak in a sticky world-writable directory.
TEST_F(BatchFaultTest, OutputsOfAnotherUserInAStickyDirectoryAreRefusedFirst) {
  VERMATIK_NEED_ROOT("only root can give files to other users");
  ASSERT_EQ(::chmod(".", 0755), 0);
  fs::create_directory("shared");
  ASSERT_EQ(::chmod("shared", 01777), 0);
  fs::create_directory("mine");
  WriteBytes("mine/Geo.dat", Positions(3));
  const std::string mine = dir_ + "/mine";
  const std::string program = ProgramForEveryUser(VERMATIK_EXE);
  for (const std::string foreign : {"Gauss.dat", "Gauss.bak"}) {
    SCOPED_TRACE(foreign);
    WriteOldFiles("shared");
    for (const std::string name : {"Gauss.dat", "Gauss.bak"}) {
      const uid_t owner = name == foreign ? 0 : kUnprivilegedUid;
      ASSERT_EQ(::chown(("shared/" + name).c_str(), owner, owner), 0);
    }
    WriteBytes("mine/Vermatik.ini",
               "[Vermatik]\r\nGaussFile=../shared/Gauss.dat\r\n"
               "EchoOutput=False\r\n");
    RunUnprivileged(mine, [&] {
      ASSERT_EQ(::chdir(mine.c_str()), 0);
      const Finished refused = RunWithoutDisplay(program, {"FILECON"}, mine);
      EXPECT_EQ(refused.status, 1);
      EXPECT_EQ(refused.out, Cp1252ToUtf8(kCannotWrite) + "../shared/Gauss.dat\n");
      EXPECT_NE(refused.err.find("sticky directory"), std::string::npos) << refused.err;
    });
    ExpectOldFilesIn("shared");
  }
}

// Where no hard link of the old output can be made (a file system without them, or, as here,
// protected_hardlinks: uid 65534 may not link root's file it cannot write), the backup is a
// copy, and the output is still replaced in one step.
TEST_F(BatchFaultTest, OldOutputThatCannotBeLinkedIsCopiedToTheBackup) {
  VERMATIK_NEED_ROOT("only root can give a file to another user");
  ASSERT_EQ(::chmod(".", 0755), 0);
  fs::create_directory("mine");
  WriteBytes("mine/Geo.dat", Positions(3));
  WriteBytes("mine/Vermatik.ini", "[Vermatik]\r\nEchoOutput=False\r\n");
  WriteOldFiles("mine");
  const std::string mine = dir_ + "/mine";
  RunUnprivileged(mine, [] {});  // gives the directory to uid 65534
  ASSERT_EQ(::chown("mine/Gauss.dat", 0, 0), 0);
  ASSERT_EQ(::chmod("mine/Gauss.dat", 0644), 0);
  fs::create_directory("mine/nothing");  // RunUnprivileged gives it away, nothing else
  const std::string program = ProgramForEveryUser(VERMATIK_EXE);
  RunUnprivileged(mine + "/nothing", [&] {
    ASSERT_EQ(::chdir(mine.c_str()), 0);
    const Finished run = RunWithoutDisplay(program, {"FILECON"}, mine);
    EXPECT_EQ(run.status, 0) << run.out;
  });
  EXPECT_EQ(ReadBytes("mine/Gauss.bak"), kOldOutput);
  EXPECT_NE(ReadBytes("mine/Gauss.dat"), kOldOutput);
  EXPECT_EQ(EntriesOf("mine"),
            (std::vector<std::string>{"Gauss.bak", "Gauss.dat", "Geo.dat", "Vermatik.ini",
                                      "nothing", "stderr.txt", "stdout.txt"}));
}

}  // namespace
}  // namespace vermatik
