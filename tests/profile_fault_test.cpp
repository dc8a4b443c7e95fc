// Faults while a profile is written: the writer killed at any moment, and writes that the file
// system refuses. A profile is never half-written: it holds the old text or the new one, whole,
// and a refused write reports false and leaves the file byte for byte as it was.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fault_dirs.h"
#include "scratch_dir.h"
#include "textio/ini_file.h"
#include "textio/profile.h"

namespace vermatik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProfile =
    "[Vermatik]\r\nGeoFile=Geo.dat\r\nBesselA=6377397.155\r\nEchoOutput=True\r\n";

class ProfileFaultTest : public ScratchDirTest {
 protected:
  // Every typed write refused, every read still the old value, the bytes and the directory as
  // they were.
  static void ExpectRefused(const std::string& path, const std::string& bytes) {
    SetProfilePath(path);
    EXPECT_FALSE(WriteProfileString("Vermatik", "GeoFile", "Neu.dat")) << path;
    EXPECT_FALSE(WriteProfileReal("Vermatik", "BesselA", 1.5, -3)) << path;
    EXPECT_FALSE(WriteProfileBool("Neu", "Schalter", false)) << path;
    EXPECT_EQ(ReadBytes(path), bytes) << path;
    if (!bytes.empty()) {
      EXPECT_EQ(ReadProfileString("Vermatik", "GeoFile", ""), "Geo.dat");
      EXPECT_EQ(ReadProfileReal("Vermatik", "BesselA", 0.0), 6377397.155);
    }
  }
};

// A writer of a 2 MB profile killed at random moments, at least 25 times and until three kills
// fell inside the writing of a new text: after each kill the file is the old text or one of the
// new ones, whole. A kill can leave the writer's one hidden temporary file
// (".Vermatik.ini.<pid>-<n>.tmp"), which nothing reads; no other file appears.
TEST_F(ProfileFaultTest, KilledWriterLeavesTheOldOrTheNewFileWhole) {
  const std::string head = "[Vermatik]\r\nGeoFile=Geo.dat\r\n";
  std::string tail = "[Sternrad]\r\n";
  for (int i = 0; i < 60000; ++i) tail += "Eintrag" + std::to_string(i) + "=Wert ohne Belang\r\n";
  const std::string path = dir_ + "/Vermatik.ini";
  WriteBytes("Vermatik.ini", head + "Zaehler=0\r\n" + tail);

  std::mt19937 random(20260101);  // a fixed seed: the same moments on every run
  std::uniform_int_distribution<int> pause(0, 40);
  int temporariesLeft = 0;
  constexpr int kMaxRounds = 400;
  int round = 0;
  while (++round <= 25 || (temporariesLeft < 3 && round <= kMaxRounds)) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      for (long i = 0;; ++i) {
        IniWrite(path, "Vermatik", "Zaehler", std::to_string(round * 1000000L + i));
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10 + pause(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string now = ReadBytes("Vermatik.ini");
    ASSERT_EQ(now.compare(0, head.size(), head), 0) << "round " << round;
    const std::size_t value = head.size() + 8;
    ASSERT_EQ(now.compare(head.size(), 8, "Zaehler="), 0) << "round " << round;
    const std::size_t end = now.find("\r\n", value);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(now.find_first_not_of("0123456789", value), end) << "round " << round;
    ASSERT_EQ(now.size() - end - 2, tail.size()) << "round " << round << ": cut short";
    EXPECT_EQ(now.compare(end + 2, std::string::npos, tail), 0) << "round " << round;

    int leftNow = 0;
    for (const std::string& name : EntriesOf(dir_)) {
      if (name == "Vermatik.ini") continue;
      EXPECT_EQ(name.rfind(".Vermatik.ini.", 0), 0u) << name;
      EXPECT_EQ(name.substr(name.size() - 4), ".tmp") << name;
      fs::remove(name);
      ++leftNow;
    }
    EXPECT_LE(leftNow, 1) << "round " << round;
    temporariesLeft += leftNow;
  }
  // The moments did fall inside writes, not only between them.
  EXPECT_GE(temporariesLeft, 3);
}

// Places where no write can land: a read-only directory, a directory that is a regular file,
// the profile itself a directory.
TEST_F(ProfileFaultTest, RefusedWritesLeaveTheFileByteForByte) {
  const ReadOnlyDirectory locked(dir_ + "/locked", {{"Vermatik.ini", kProfile}});
  if (locked.Usable()) {
    ExpectRefused(dir_ + "/locked/Vermatik.ini", kProfile);
    EXPECT_EQ(EntriesOf(dir_ + "/locked"), std::vector<std::string>{"Vermatik.ini"});
  } else {
    ADD_FAILURE() << "no read-only directory here";  // root without the right to mount
  }

  WriteBytes("cfg", kProfile);
  ExpectRefused(dir_ + "/cfg/Vermatik.ini", "");
  EXPECT_EQ(ReadBytes("cfg"), kProfile);

  fs::create_directory("Sternrad.Ini");
  SetProfilePath(dir_ + "/Sternrad.Ini");
  EXPECT_EQ(ReadProfileString("Astronomieprogramm Einstellungen", "OrtsDatName", "ORTE.DAT"),
            "ORTE.DAT");
  EXPECT_FALSE(WriteProfileString("Astronomieprogramm Einstellungen", "Ort.Name", "Bonn"));
  EXPECT_TRUE(fs::is_directory("Sternrad.Ini"));
  EXPECT_TRUE(fs::is_empty("Sternrad.Ini"));
}

// A full disk: the new text does not fit beside the old one, so the write is refused and the
// old profile stays, with no temporary file left.
TEST_F(ProfileFaultTest, FullDiskKeepsTheOldProfile) {
  if (!IsRoot()) GTEST_SKIP() << "mounting the small disk needs root";
  fs::create_directory("disk");
  const TmpfsMount disk(dir_ + "/disk", 64);
  if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  std::string profile = kProfile;
  while (profile.size() < 16 * 1024) profile += "; Kommentar, der Platz braucht\r\n";
  WriteBytes("disk/Vermatik.ini", profile);
  {
    std::ofstream filler("disk/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  ExpectRefused(dir_ + "/disk/Vermatik.ini", profile);
  EXPECT_EQ(EntriesOf(dir_ + "/disk"), (std::vector<std::string>{"Vermatik.ini", "filler"}));
}

}  // namespace
}  // namespace vermatik
