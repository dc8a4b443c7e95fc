// Faults around a batch run, with the program as a whole process: a full disk, output that
// cannot be created, input that cannot be read. Each run ends with its console report and exit
// status, and no file is lost or half-written: an existing output survives whole, either in
// place or as the backup, and a run stopped by a write error leaves what it wrote.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "fault_dirs.h"
#include "program_run.h"
#include "scratch_dir.h"

namespace vermatik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOldOutput = "     1.0000     2.0000\r\nan earlier run\r\n";

class BatchFaultTest : public ScratchDirTest {
 protected:
  // The settings of the run; the echo is off, so the console holds only the reports.
  void Settings(const std::string& geoFile, const std::string& gaussFile) {
    WriteBytes("Vermatik.ini", "[Vermatik]\r\nGeoFile=" + geoFile + "\r\nGaussFile=" + gaussFile +
                                   "\r\nEchoOutput=False\r\n");
  }
  Finished RunBatch() { return RunWithoutDisplay(VERMATIK_EXE, {"FILECON"}, dir_); }

  // A run over an old output in dir that a read or write error stops: its report and exit
  // status, the old output kept as the backup. Gives what the run wrote.
  std::string ExpectStoppedBy(int error, const std::string& geoFile, const std::string& dir) {
    WriteBytes(dir + "/Gauss.dat", kOldOutput);
    Settings(geoFile, dir + "/Gauss.dat");
    const Finished run = RunBatch();
    EXPECT_EQ(run.status, error);
    EXPECT_EQ(run.out, "Runtime error " + std::to_string(error) + " at 0000:0000.\n");
    EXPECT_EQ(ReadBytes(dir + "/Gauss.bak"), kOldOutput);
    return ReadBytes(dir + "/Gauss.dat");
  }

  static std::string Positions(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += std::to_string(47 + i % 7) + " " + std::to_string(6 + i % 9) + "\r\n";
    }
    return text;
  }
};

// What a 64 KiB disk takes is kept, the rest of the run is not attempted: the report, exit
// status 28, the old output as the backup, and the new output a true start of the full one.
TEST_F(BatchFaultTest, FullDiskStopsWithErrorTwentyEightAndKeepsWhatWasWritten) {
  if (!IsRoot()) GTEST_SKIP() << "mounting the small disk needs root";
  WriteBytes("Geo.dat", Positions(5000));  // about 150 KB of output
  Settings("Geo.dat", "Gauss.dat");
  ASSERT_EQ(RunBatch().status, 0);
  const std::string complete = ReadBytes("Gauss.dat");

  fs::create_directory("full");
  const TmpfsMount disk(dir_ + "/full", 64);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string written = ExpectStoppedBy(ENOSPC, "Geo.dat", "full");
  EXPECT_GT(written.size(), 32u * 1024);
  EXPECT_LT(written.size(), complete.size());
  EXPECT_EQ(complete.compare(0, written.size(), written), 0);
  EXPECT_EQ(EntriesOf("full"), (std::vector<std::string>{"Gauss.bak", "Gauss.dat"}));
}

// The backup cannot be made in a read-only directory, so the old output is not emptied.
TEST_F(BatchFaultTest, ReadOnlyOutputDirectoryKeepsTheOldOutputWhole) {
  WriteBytes("Geo.dat", Positions(3));
  const ReadOnlyDirectory out(dir_ + "/out", {{"Gauss.dat", kOldOutput}});
  if (!out.Usable()) GTEST_SKIP() << "no read-only directory can be had here";
  Settings("Geo.dat", "out/Gauss.dat");
  const Finished run = RunBatch();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Kann Datei nicht zum Schreiben \xC3\xB6" "ffnen: out/Gauss.dat\n");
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
    EXPECT_EQ(run.out, "Kann Datei nicht zum Schreiben \xC3\xB6" "ffnen: " + gaussFile + "\n");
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
// error for everyone): the report with EIO, status 5, the header that was written, the backup.
TEST_F(BatchFaultTest, ReadErrorStopsWithItsNumberAndKeepsTheHeader) {
  const std::string written = ExpectStoppedBy(EIO, "/proc/self/mem", ".");
  EXPECT_EQ(written.substr(0, 42), "Vermatik File Conversion    Ver 25.02.2002");
  EXPECT_EQ(written.substr(written.size() - 30), "     Rechts        Hoch     \r\n");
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

}  // namespace
}  // namespace vermatik
