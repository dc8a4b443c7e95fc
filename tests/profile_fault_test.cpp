// Faults while a profile is written: the writer killed at any moment, writes that the file
// system refuses, writers racing each other, readers of other users watching. A profile is
// never half-written: it holds the old text or the new one, whole; the hand-off's four keys are
// all old or all new; a refused write reports false and leaves the file byte for byte as it
// was; no write loses another writer's key; no temporary file ever grants more than the
// profile does. And a profile is found in any current directory.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/sternrad_profile.h"
#include "fault_dirs.h"
#include "files/ini_file.h"
#include "files/profile.h"
#include "scratch_dir.h"
#include "state/coordinate_state.h"
#include "unprivileged.h"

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
// (".Vermatik.ini.<pid>-<n>.tmp"), which nothing reads, and its lock file
// (".Vermatik.ini.lock"); no other file appears.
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
      // The killed writer's lock file, which the next write takes over and removes.
      if (name == "Vermatik.ini" || name == ".Vermatik.ini.lock") continue;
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
  VERMATIK_OWN_MOUNTS();
  fs::create_directory("disk");
  const TmpfsMount disk(dir_ + "/disk", 64);
  VERMATIK_NEED_MOUNT(disk, "a tmpfs needs root or a user namespace");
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

// A sparse Sternrad.Ini of 1 TiB, and one just beyond the largest profile that is read: a
// read gives the default, as from an unreadable profile, and a write is refused with nothing
// changed and no temporary file, never an allocation failure.
TEST_F(ProfileFaultTest, ProfileBeyondTheLargestIsReadAsUnreadableAndNotWritten) {
  for (const off_t size : {(off_t{256} << 20) + 1, off_t{1} << 40}) {
    SCOPED_TRACE(size);
    WriteBytes("Sternrad.Ini", "[Astronomieprogramm Einstellungen]\r\nOrt.Name=Alt\r\n");
    ASSERT_EQ(::truncate("Sternrad.Ini", size), 0);
    SetProfilePath(dir_ + "/Sternrad.Ini");
    EXPECT_EQ(ReadProfileString(kSternradSection, "Ort.Name", "keiner"), "keiner");
    EXPECT_FALSE(WriteProfileString(kSternradSection, "Ort.Name", "Bonn"));
    EXPECT_EQ(fs::file_size("Sternrad.Ini"), static_cast<std::uintmax_t>(size));
    EXPECT_EQ(EntriesOf(dir_), std::vector<std::string>{"Sternrad.Ini"});
  }
}

// The four keys of the hand-off as one text, to compare whole.
std::string LocationIn(const std::string& path) {
  std::string keys;
  for (const char* key : {"Ort.Name", "Ort.Laenge", "Ort.Breite", "BasisZeitzone"}) {
    keys += IniRead(path, kSternradSection, key).value_or("?") + ";";
  }
  return keys;
}

// Hand-offs killed with SIGKILL at random moments: Sternrad's profile always holds the four keys
// of one and the same hand-off (round r writes name r, longitude r, latitude r/2 and zone
// r mod 12), never a mix of an old and a new location.
TEST_F(ProfileFaultTest, KilledHandOffsLeaveOneWholeLocation) {
  std::string profile =
      "[Astronomieprogramm Einstellungen]\r\nOrt.Name=Start\r\n"
      "Ort.Laenge=0\r\nOrt.Breite=0\r\nBasisZeitzone=0\r\n[Fenster]\r\n";
  for (int i = 0; i < 30000; ++i) profile += "Eintrag" + std::to_string(i) + "=Wert\r\n";
  WriteBytes("Sternrad.Ini", profile);
  const std::string path = dir_ + "/Sternrad.Ini";
  const auto expected = [](long r) {
    return "Ort" + std::to_string(r) + ";" + std::to_string(r) + ";" + std::to_string(r / 2) + ";" +
           std::to_string(r % 12) + ";";
  };
  std::mt19937 random(20261225);
  std::uniform_int_distribution<int> pause(5, 40);
  for (int round = 1; round <= 30; ++round) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      SetProfilePath(path);
      CoordinateState state;
      for (long r = round * 100000L;; ++r) {
        state.OrtsName = "Ort" + std::to_string(r);
        state.Laenge = static_cast<double>(r);
        state.Breite = static_cast<double>(r / 2);
        state.Zeitzone = static_cast<float>(r % 12);
        WriteSternradLocation(state);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    ::kill(writer, SIGKILL);
    ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
    const std::string now = LocationIn(path);
    const std::string name = now.substr(3, now.find(';') - 3);
    if (now != "Start;0;0;0;") {
      EXPECT_EQ(now, expected(std::stol(name))) << "round " << round;
    }
    for (const std::string& left : EntriesOf(dir_)) {
      if (left != "Sternrad.Ini") fs::remove(left);
    }
  }
}

// A nearly full disk: the hand-off's one write does not fit, so all four old values stay (and
// the box is the dialog's part); there is no moment between keys at which a write could fail.
TEST_F(ProfileFaultTest, FullDiskKeepsAllFourOldKeys) {
  VERMATIK_OWN_MOUNTS();
  fs::create_directory("disk");
  const TmpfsMount disk(dir_ + "/disk", 64);
  VERMATIK_NEED_MOUNT(disk, "a tmpfs needs root or a user namespace");
  std::string profile =
      "[Astronomieprogramm Einstellungen]\r\nOrt.Name=Bonn\r\n"
      "Ort.Laenge=7.1\r\nOrt.Breite=50.7\r\nBasisZeitzone=1\r\n";
  while (profile.size() < 16 * 1024) profile += "; Kommentar, der Platz braucht\r\n";
  WriteBytes("disk/Sternrad.Ini", profile);
  {
    std::ofstream filler("disk/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  SetProfilePath(dir_ + "/disk/Sternrad.Ini");
  CoordinateState berlin;
  berlin.OrtsName = "Berlin";
  berlin.Laenge = 13.4;
  berlin.Breite = 52.52;
  berlin.Zeitzone = 1.0f;
  EXPECT_FALSE(WriteSternradLocation(berlin));
  EXPECT_EQ(ReadBytes("disk/Sternrad.Ini"), profile);
  EXPECT_EQ(EntriesOf(dir_ + "/disk"), (std::vector<std::string>{"Sternrad.Ini", "filler"}));
}

// Two of this program's writers, each setting its own key 150 times into one profile at the
// same time: the lock and the reading under it keep every write of the other, so both keys end
// with their last values.
TEST_F(ProfileFaultTest, RacingWritersLoseNoKey) {
  std::string profile = "[Vermatik]\r\n";
  for (int i = 0; i < 3000; ++i) profile += "Eintrag" + std::to_string(i) + "=Wert\r\n";
  WriteBytes("Vermatik.ini", profile);
  const std::string path = dir_ + "/Vermatik.ini";
  constexpr int kWrites = 150;
  std::vector<pid_t> writers;
  for (const char* key : {"Erster", "Zweiter"}) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      bool all = true;
      for (int i = 1; i <= kWrites; ++i)
        all = IniWrite(path, "Vermatik", key, std::to_string(i)) && all;
      ::_exit(all ? 0 : 1);
    }
    writers.push_back(writer);
  }
  for (const pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(IniRead(path, "Vermatik", "Erster"), std::to_string(kWrites));
  EXPECT_EQ(IniRead(path, "Vermatik", "Zweiter"), std::to_string(kWrites));
  EXPECT_EQ(IniRead(path, "Vermatik", "Eintrag2999"), "Wert");
  EXPECT_EQ(EntriesOf(dir_), std::vector<std::string>{"Vermatik.ini"});
}

// Two writers of one user, each setting its own key 200 times into a profile of 1 MB (each
// write holds the lock for a while) at the same time: they take turns, so that when either has
// done its last write the other has done at least half of its own (a writer that won the lock
// again and again would finish while the other still waits, and on a slower disk make it fail
// after its wait); no write fails, and both keys end with their last values.
TEST_F(ProfileFaultTest, RacingWritersOfOneUserTakeTurns) {
  std::string profile = "[Vermatik]\r\n";
  for (int i = 0; i < 40000; ++i)
    profile += "Eintrag" + std::to_string(i) + "=Wert ohne Belang\r\n";
  WriteBytes("Vermatik.ini", profile);
  const std::string path = dir_ + "/Vermatik.ini";
  constexpr int kWrites = 200;
  std::vector<pid_t> writers;
  for (const char* key : {"Erster", "Zweiter"}) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      int failed = 0;
      for (int i = 1; i <= kWrites; ++i) {
        if (!IniWrite(path, "Vermatik", key, std::to_string(i))) ++failed;
      }
      const std::string other = key == std::string("Erster") ? "Zweiter" : "Erster";
      const int otherDone = std::stoi(IniRead(path, "Vermatik", other).value_or("0"));
      ::_exit(failed > 0 ? 1 : otherDone >= kWrites / 2 ? 0 : 2);
    }
    writers.push_back(writer);
  }
  for (const pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 1) << "writes failed";
    EXPECT_NE(WEXITSTATUS(status), 2) << "the other writer had done less than half at the end";
  }
  EXPECT_EQ(IniRead(path, "Vermatik", "Erster"), std::to_string(kWrites));
  EXPECT_EQ(IniRead(path, "Vermatik", "Zweiter"), std::to_string(kWrites));
  EXPECT_EQ(EntriesOf(dir_), std::vector<std::string>{"Vermatik.ini"});
}

// Another user (uid 65534) who may only read the profile holds a shared lock on it, for as
// long as they like: the owner's writes go on all the same, and the reader's lock cannot stop
// them.
TEST_F(ProfileFaultTest, ReaderHoldingALockCannotStopAWriter) {
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  WriteBytes("Vermatik.ini", kProfile);
  ASSERT_EQ(::chmod("Vermatik.ini", 0644), 0);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::fflush(nullptr);
  const pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    if (IsRoot() && (::setgid(kUnprivilegedGid) != 0 || ::setuid(kUnprivilegedUid) != 0)) {
      ::_exit(2);
    }
    const int fd = ::open("Vermatik.ini", O_RDONLY);
    if (fd < 0 || ::flock(fd, LOCK_SH) != 0 || ::write(ready[1], "x", 1) != 1) ::_exit(3);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  const std::string path = dir_ + "/Vermatik.ini";
  bool written = true;
  for (int i = 0; i < 3; ++i) {
    written = IniWrite(path, "Vermatik", "Zaehler", std::to_string(i)) && written;
  }
  ::kill(reader, SIGKILL);
  ::waitpid(reader, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_TRUE(written);
  EXPECT_EQ(IniRead(path, "Vermatik", "Zaehler"), "2");
  EXPECT_EQ(IniRead(path, "Vermatik", "GeoFile"), "Geo.dat");
}

// A private profile (0600) in a directory others may read: while a large profile is written
// again and again, no temporary file beside it is ever seen with a bit for group or others,
// another user (as root: uid 65534; a normal user has none to become) never opens one, and what
// a killed writer leaves grants no more than the profile.
TEST_F(ProfileFaultTest, PrivateProfileStaysPrivateWhileWritten) {
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  std::string profile = "[Vermatik]\r\nGeheim=streng vertraulich\r\n";
  for (int i = 0; i < 60000; ++i) profile += "Eintrag" + std::to_string(i) + "=Wert\r\n";
  WriteBytes("Vermatik.ini", profile);
  ASSERT_EQ(::chmod("Vermatik.ini", 0600), 0);
  const std::string path = dir_ + "/Vermatik.ini";
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    for (long i = 0;; ++i) IniWrite(path, "Vermatik", "Zaehler", std::to_string(i));
  }
  fs::create_directory("reader");
  const std::string watched = dir_;
  const bool anotherUser = IsRoot();
  RunUnprivileged(dir_ + "/reader", [&watched, anotherUser] {
    int seen = 0;
    int open = 0;
    int opened = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
      for (const std::string& name : EntriesOf(watched)) {
        if (name.find(".tmp") == std::string::npos) continue;
        ++seen;
        const std::string path = watched + "/" + name;
        struct stat info;
        if (::lstat(path.c_str(), &info) == 0 && (info.st_mode & 0077) != 0) ++open;
        const int fd = anotherUser ? ::open(path.c_str(), O_RDONLY) : -1;
        if (fd >= 0) {
          ++opened;
          ::close(fd);
        }
      }
    }
    EXPECT_GE(seen, 1) << "no temporary file was ever seen";
    EXPECT_EQ(open, 0) << "a temporary file had a bit for group or others";
    EXPECT_EQ(opened, 0);
  });
  ::kill(writer, SIGKILL);
  ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
  for (const std::string& name : EntriesOf(dir_)) {
    if (name.find(".tmp") == std::string::npos) continue;
    struct stat info;
    ASSERT_EQ(::stat((dir_ + "/" + name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u) << name;
  }
}

// Current directories whose path no 255-byte 1252 text can hold: 250 and 299 bytes long,
// Cyrillic and CJK names, bytes that are no UTF-8. The profile there is read, and written in
// place (no file named after a cut path appears); only the path shown is a 1252 text.
TEST_F(ProfileFaultTest, ProfileIsFoundInAnyCurrentDirectory) {
  const auto padded = [this](std::size_t length) {
    std::string path = dir_;
    while (path.size() < length) {
      path += "/" + std::string(std::min<std::size_t>(length - path.size() - 1, 200), 'd');
    }
    return path.substr(dir_.size() + 1);
  };
  const std::string places[] = {padded(250), padded(299),
                                "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82",
                                "\xE6\xB8\xAC\xE9\x87\x8F", "bytes\xFF\xFE"};
  for (const std::string& place : places) {
    SCOPED_TRACE(testing::PrintToString(place));
    fs::create_directories(place);
    const std::string full = dir_ + "/" + place;
    WriteBytes(place + "/Vermatik.ini", "[Vermatik]\r\nGeoFile=hier.dat\r\n");
    ASSERT_EQ(::chdir(place.c_str()), 0);
    SelectProfile("Vermatik.ini");
    EXPECT_EQ(ProfileFile(), full + "/Vermatik.ini");
    EXPECT_LE(ProfilePath().size(), 255u);
    EXPECT_TRUE(ProfileExists());
    EXPECT_EQ(ReadProfileString("Vermatik", "GeoFile", "Geo.dat"), "hier.dat");
    EXPECT_TRUE(WriteProfileString("Vermatik", "GaussFile", "dort.dat"));
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    EXPECT_EQ(ReadBytes(full + "/Vermatik.ini"),
              "[Vermatik]\r\nGeoFile=hier.dat\r\nGaussFile=dort.dat\r\n");
    EXPECT_EQ(EntriesOf(full), std::vector<std::string>{"Vermatik.ini"});
  }
  EXPECT_EQ(EntriesOf(dir_).size(),
            4u);  // the places (two share their first directory), nothing else
}

// A profile that is a link is written through only where the kernel's fs.protected_symlinks
// rule would follow it, whatever the setting: another user's (uid 65534) link in a sticky
// world-writable directory leads nowhere, so a write by root through it into root's file is
// refused and changes nothing; the follower's own link, the directory owner's, and links in
// directories that are not both sticky and world-writable are followed.
TEST_F(ProfileFaultTest, LinksAreFollowedOnlyWhereTheKernelWould) {
  VERMATIK_NEED_ROOT("only root can give a link to another user");
  struct Case {
    uid_t dirOwner;
    mode_t dirMode;
    uid_t linkOwner;
    bool followed;
  };
  const std::string kOld = "[Shell]\r\nrc=1\r\n";
  fs::create_directory("private");
  for (const Case& c : std::vector<Case>{{0, 01777, kUnprivilegedUid, false},
                                         {0, 01777, 0, true},
                                         {kUnprivilegedUid, 01777, kUnprivilegedUid, true},
                                         {0, 00777, kUnprivilegedUid, true},
                                         {0, 01775, kUnprivilegedUid, true}}) {
    SCOPED_TRACE(std::to_string(c.dirOwner) + " " + std::to_string(c.dirMode) + " " +
                 std::to_string(c.linkOwner));
    WriteBytes("private/target.ini", kOld);
    fs::create_directory("shared");
    fs::create_symlink("../private/target.ini", "shared/Vermatik.ini");
    ASSERT_EQ(::lchown("shared/Vermatik.ini", c.linkOwner, c.linkOwner), 0);
    ASSERT_EQ(::chown("shared", c.dirOwner, c.dirOwner), 0);
    ASSERT_EQ(::chmod("shared", c.dirMode), 0);
    EXPECT_EQ(IniWrite(dir_ + "/shared/Vermatik.ini", "Vermatik", "GeoFile", "Geo.dat"),
              c.followed);
    EXPECT_EQ(ReadBytes("private/target.ini") == kOld, !c.followed);
    EXPECT_TRUE(fs::is_symlink("shared/Vermatik.ini"));
    EXPECT_EQ(EntriesOf("shared"), std::vector<std::string>{"Vermatik.ini"});
    fs::remove_all("shared");
  }
}

// Another user (uid 65534) swaps the name of a profile in a sticky world-writable directory
// between a file of their own and a link to root's private file, as fast as they can, while
// root writes the profile 20 000 times. What root opens is what it checked, so no write goes
// through the link: the profile never becomes root's copy of the private file (which the other
// user could then no longer replace, so one such write would stay).
TEST_F(ProfileFaultTest, LinkPutInPlaceOfTheCheckedProfileIsNotFollowed) {
  VERMATIK_NEED_ROOT("only root can race another user");
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  fs::create_directory("private");
  const std::string secret = "[Geheim]\r\nSchluessel=streng vertraulich\r\n";
  WriteBytes("private/secret.ini", secret);
  ASSERT_EQ(::chmod("private/secret.ini", 0600), 0);
  fs::create_directory("shared");
  ASSERT_EQ(::chmod("shared", 01777), 0);
  std::fflush(nullptr);
  const pid_t swapper = ::fork();
  ASSERT_GE(swapper, 0);
  if (swapper == 0) {
    if (::setgid(kUnprivilegedGid) != 0 || ::setuid(kUnprivilegedUid) != 0) ::_exit(2);
    for (;;) {
      const int own = ::open("shared/.own", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (own < 0 || ::write(own, "[Vermatik]\r\n", 12) != 12 || ::close(own) != 0 ||
          ::rename("shared/.own", "shared/Vermatik.ini") != 0 ||
          ::symlink("../private/secret.ini", "shared/.link") != 0 ||
          ::rename("shared/.link", "shared/Vermatik.ini") != 0) {
        ::_exit(1);  // the name is root's now
      }
    }
  }
  const std::string path = dir_ + "/shared/Vermatik.ini";
  // Root's first write would create the name itself if it came before the swapper's first
  // rename (a busy machine schedules the child late), and the race would never be run.
  const auto started = std::chrono::steady_clock::now();
  struct stat placed;
  while (::lstat(path.c_str(), &placed) != 0 &&
         std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(::lstat(path.c_str(), &placed), 0) << "the swapper never placed the name";
  constexpr int kWrites = 20000;
  for (int i = 0; i < kWrites; ++i) IniWrite(path, "Vermatik", "Zaehler", std::to_string(i));
  ::kill(swapper, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(swapper, &status, 0), swapper);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the swapper stopped: the profile became root's";
  struct stat info;
  ASSERT_EQ(::lstat("shared/Vermatik.ini", &info), 0);
  EXPECT_FALSE(S_ISREG(info.st_mode) && info.st_uid == 0);
  EXPECT_EQ(ReadBytes("private/secret.ini"), secret);
}

}  // namespace
}  // namespace vermatik
