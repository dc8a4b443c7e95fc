/*
 * Checks how file names are resolved, stored and backed up on a case-sensitive disk. Names inside
 * the program are Windows-1252 bytes and become UTF-8 on disk, so expected values differ in
 * encoding depending on which side they describe. One process-wide switch, set directly or from
 * win.ini, decides whether a name may match a stored file of other letter case, and lookup,
 * existence checks and backups follow it. Most tests create files under relative names in a
 * scratch directory and then compare both the returned result and what is left on disk.
 */
#include "files/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/system_profile.h"
#include "tests/scratch_dir.h"
#include "tests/unprivileged.h"

namespace vermatik {
namespace {

namespace fs = std::filesystem;

// The long-names switch outlives a test, so it is set to true on both sides of each one. Without
// that, a test that turns it off would change the results of the next test in the same process.
class FileNamesTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    SetUseLongNames(true);
  }
  void TearDown() override {
    SetUseLongNames(true);
    ScratchDirTest::TearDown();
  }
};

TEST_F(FileNamesTest, InitFileNamesReadsUseLfnLikeGetProfileInt) {
  struct Case {
    const char* winIni;  // nullptr: no win.ini at all
    bool expected;
  };
  const Case cases[] = {
      {nullptr, true},
      {"[ZelvinorPrograms]\r\nUseLFN=0\r\n", false},
      {"[zelvinorprograms]\r\nuselfn=0\r\n", false},
      {"[ZelvinorPrograms]\r\nUseLFN=1\r\n", true},
      {"[ZelvinorPrograms]\r\nUseLFN=2\r\n", true},
      {"[ZelvinorPrograms]\r\nUseLFN=-1\r\n", true},
      {"[ZelvinorPrograms]\r\nUseLFN=0x1\r\n", false},  // leading integer only
      {"[ZelvinorPrograms]\r\nUseLFN=off\r\n", false},  // no number reads as 0
      {"[ZelvinorPrograms]\r\nUseLFN=\r\n", false},
      {"[ZelvinorPrograms]\r\nOther=0\r\n", true},
      {"[Elsewhere]\r\nUseLFN=0\r\n", true},
  };
  for (const Case& c : cases) {
    // Rows share one directory, so the previous row's file has to go first; the nullptr row
    // depends on it.
    fs::remove("win.ini");
    if (c.winIni != nullptr) WriteBytes("win.ini", c.winIni);
    // Starting from the opposite value makes InitFileNames prove that it sets the switch,
    // including when it falls back to true because the section or key is absent.
    SetUseLongNames(!c.expected);
    InitFileNames();
    EXPECT_EQ(UseLongNames(), c.expected) << (c.winIni ? c.winIni : "(no win.ini)");
  }
}

TEST_F(FileNamesTest, WindowsDirectoryFollowsXdgConfigHomeThenHome) {
  const auto home = Variable("HOME");
  ::setenv("XDG_CONFIG_HOME", "/cfg/here/", 1);
  EXPECT_EQ(WindowsDirectory(), "/cfg/here");
  ::setenv("HOME", "/home/\xC3\xBC", 1);
  ::setenv("XDG_CONFIG_HOME", "", 1);
  // An empty XDG_CONFIG_HOME counts as unset, so the result is HOME plus /.config.
  EXPECT_EQ(WindowsDirectory(), "/home/\xFC/.config");  // UTF-8 on disk, 1252 inside
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(WindowsDirectory(), "/home/\xFC/.config");
  // EXPECT_ checks do not leave the test, so HOME is put back even after a mismatch.
  if (home)
    ::setenv("HOME", home->c_str(), 1);
  else
    ::unsetenv("HOME");
}

TEST_F(FileNamesTest, CurrentDirectoryIn1252WithoutTrailingSlash) {
  // The octal escape is deliberate: a hex escape would take the following "be" as further hex
  // digits, while an octal one ends after three digits.
  fs::create_directory("\xC3\234ber");  // "Über" on disk
  fs::current_path("\xC3\234ber");
  EXPECT_EQ(CurrentDirectory(), dir_ + "/\334ber");
  fs::current_path("/");
  EXPECT_EQ(CurrentDirectory(), "/");
}

TEST_F(FileNamesTest, DriveLetterMeansAbsoluteAndNamesReachDiskAsUtf8) {
  EXPECT_TRUE(HasDriveLetter("/tmp/x"));
  EXPECT_FALSE(HasDriveLetter("x/y"));
  EXPECT_FALSE(HasDriveLetter(""));
  EXPECT_EQ(FileSystemName("Gr\xF6\337e.dat"), "Gr\xC3\xB6\xC3\237e.dat");
}

TEST_F(FileNamesTest, ShortFileNameFindsTheStoredLetterCaseOfTheLastComponent) {
  fs::create_directory("sub");
  WriteBytes("sub/VERMATIK.INI", "");
  WriteBytes("\xC3\x84RGER.DAT", "");  // "ÄRGER.DAT"
  // Both spellings must exist side by side. "Orte.Dat" matches neither exactly, and 'O' (0x4F)
  // sorts before 'o' (0x6F), so ORTE.DAT is chosen.
  WriteBytes("ORTE.DAT", "");
  WriteBytes("orte.dat", "");
  // In 1252 this sign is 0xD7 and the division sign 0xF7, 0x20 apart just like a letter's two
  // cases. Folding by that offset alone would wrongly match them.
  WriteBytes("a\xC3\x97", "");  // a + multiplication sign
  struct Case {
    std::string name, expected;
  };
  const Case cases[] = {
      {"sub/Vermatik.ini", "sub/VERMATIK.INI"},
      {dir_ + "/sub/vermatik.INI", dir_ + "/sub/VERMATIK.INI"},
      {"sub/VERMATIK.INI", "sub/VERMATIK.INI"},  // exact name: unchanged
      {"\xE4rger.dat", "\xC4RGER.DAT"},          // 1252 letters fold too
      {"Orte.Dat", "ORTE.DAT"},                  // of several, the first in byte order
      {"orte.dat", "orte.dat"},                  // but the exact one first of all
      {"a\xF7", "a\xF7"},                        // division sign is no letter
      {"missing.dat", "missing.dat"},
      {"SUB/vermatik.ini", "SUB/vermatik.ini"},  // only the last component
      {"sub/", "sub/"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortFileName(c.name), c.expected) << c.name;
  EXPECT_EQ(PrepareLongFile("sub/vermatik.ini"), "sub/VERMATIK.INI");

  // With the switch off no directory search takes place, so sub/VERMATIK.INI is no longer found
  // under another spelling.
  SetUseLongNames(false);
  EXPECT_EQ(ShortFileName("sub/Vermatik.ini"), "sub/Vermatik.ini");
  EXPECT_FALSE(FileExists("sub/Vermatik.ini"));
}

TEST_F(FileNamesTest, FileExistsAlsoWhenItMayNotBeOpened) {
  WriteBytes("ORTE.DAT", "x");
  EXPECT_TRUE(FileExists("ORTE.DAT"));
  EXPECT_TRUE(FileExists("orte.dat"));
  EXPECT_FALSE(FileExists("Geo.dat"));
  fs::permissions("ORTE.DAT", fs::perms::none);
  EXPECT_TRUE(FileExists("ORTE.DAT"));
}

// Read without search permission lets the directory be listed but not its entries be examined, so
// existence has to follow from the listing. Root ignores such permission bits, hence the
// unprivileged run.
TEST_F(FileNamesTest, FileExistsBehindADirectoryWithoutSearchPermission) {
  RunUnprivileged(dir_, [] {
    fs::create_directory("locked");
    WriteBytes("locked/ORTE.DAT", "x");
    fs::permissions("locked", fs::perms::owner_read);
    const bool exists = FileExists("locked/ORTE.DAT");
    // Permissions come back before the check, so that the directory's contents can be removed
    // afterwards whatever the result.
    fs::permissions("locked", fs::perms::owner_all);
    EXPECT_TRUE(exists);
  });
}

// A bare, dotted or starred extension replaces what follows the last dot of the last component,
// and is appended if there is no such dot or it is the leading one. Anything with a stem before
// its dot is taken as a whole name, and the source's directory is dropped.
TEST(BackupName, ExtensionFormsAndWholeNames) {
  struct Case {
    const char* name;
    const char* ext;
    const char* expected;
  };
  const Case cases[] = {
      {"GAUSS.DAT", "bak", "GAUSS.bak"},
      {"GAUSS.DAT", ".bak", "GAUSS.bak"},
      {"GAUSS.DAT", "*.bak", "GAUSS.bak"},
      {"/out/GEO.DAT", "*.bak", "/out/GEO.bak"},
      {"GAUSS.DAT", "GAUSS.OLD", "GAUSS.OLD"},
      {"/out/GAUSS.DAT", "GAUSS.OLD", "GAUSS.OLD"},  // relative to the current directory
      {"a.b.dat", "bak", "a.b.bak"},
      {"GAUSS", "bak", "GAUSS.bak"},
      {"/tmp/dir.d/file", "bak", "/tmp/dir.d/file.bak"},  // the dot of a directory stays
      {".profile", "bak", ".profile.bak"},
      {"dir/.x.dat", "bak", "dir/.x.bak"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BackupName(c.name, c.ext), c.expected) << c.name << " " << c.ext;
  }
}

TEST_F(FileNamesTest, MakeBackupReplacesTheOldBackupForEveryExtForm) {
  for (const char* ext : {"bak", ".bak", "*.bak"}) {
    // The content names the extension form, so a backup left by an earlier round cannot pass for
    // this one.
    WriteBytes("GAUSS.DAT", std::string("new ") + ext);
    WriteBytes("GAUSS.bak", "old");
    EXPECT_TRUE(MakeBackup("GAUSS.DAT", ext)) << ext;
    EXPECT_FALSE(fs::exists("GAUSS.DAT")) << ext;
    EXPECT_EQ(ReadBytes("GAUSS.bak"), std::string("new ") + ext);
  }
}

TEST_F(FileNamesTest, MakeBackupToAWholeNameLandsInTheCurrentDirectory) {
  fs::create_directory("out");
  WriteBytes("out/GAUSS.DAT", "data");
  EXPECT_TRUE(MakeBackup("out/GAUSS.DAT", "GAUSS.OLD"));
  EXPECT_EQ(ReadBytes("GAUSS.OLD"), "data");
  EXPECT_FALSE(fs::exists("out/GAUSS.DAT"));
}

TEST_F(FileNamesTest, MakeBackupReplacesAnOldBackupOfOtherLetterCase) {
  WriteBytes("Gauss.dat", "new");
  WriteBytes("GAUSS.BAK", "old");
  EXPECT_TRUE(MakeBackup("Gauss.dat", "bak"));
  EXPECT_EQ(ReadBytes("GAUSS.BAK"), "new");
  // The derived name Gauss.bak must resolve to the stored GAUSS.BAK; otherwise two backups would
  // stand side by side.
  EXPECT_FALSE(fs::exists("Gauss.bak"));
}

// The source has to be checked before the old backup is touched, or a failed call would cost the
// only copy.
TEST_F(FileNamesTest, MakeBackupOfAMissingFileKeepsTheOldBackup) {
  WriteBytes("GAUSS.bak", "old");
  EXPECT_FALSE(MakeBackup("GAUSS.DAT", "bak"));
  EXPECT_EQ(ReadBytes("GAUSS.bak"), "old");
}

TEST_F(FileNamesTest, MakeBackupLeavesEverythingButRegularFilesAlone) {
  ASSERT_EQ(::mkfifo("pipe.dat", 0600), 0);
  fs::create_directory("dir.dat");
  WriteBytes("target.dat", "kept");
  // The link's target is a regular file, so a check that follows links would accept it; the link
  // itself must be judged.
  fs::create_symlink("target.dat", "link.dat");
  WriteBytes("pipe.bak", "old");
  WriteBytes("dir.bak", "old");
  WriteBytes("link.bak", "old");
  for (const char* name : {"pipe.dat", "dir.dat", "link.dat"}) {
    EXPECT_FALSE(MakeBackup(name, "bak")) << name;
    EXPECT_TRUE(fs::exists(fs::symlink_status(name))) << name;
  }
  EXPECT_TRUE(fs::is_fifo("pipe.dat"));
  EXPECT_TRUE(fs::is_directory("dir.dat"));
  EXPECT_TRUE(fs::is_symlink("link.dat"));
  for (const char* name : {"pipe.bak", "dir.bak", "link.bak"}) EXPECT_EQ(ReadBytes(name), "old");

  // Nor is a backup name that is no regular file ever replaced.
  WriteBytes("GAUSS.DAT", "data");
  ASSERT_EQ(::mkfifo("GAUSS.bak", 0600), 0);
  EXPECT_FALSE(MakeBackup("GAUSS.DAT", "bak"));
  fs::create_directory("GEO.bak");
  WriteBytes("GEO.DAT", "data");
  EXPECT_FALSE(MakeBackup("GEO.DAT", "bak"));
  EXPECT_EQ(ReadBytes("GAUSS.DAT"), "data");
  EXPECT_EQ(ReadBytes("GEO.DAT"), "data");
  // Only the type is checked here, since opening a pipe for reading would block without a writer.
  EXPECT_TRUE(fs::is_fifo("GAUSS.bak"));
  EXPECT_TRUE(fs::is_directory("GEO.bak"));
}

TEST_F(FileNamesTest, MakeBackupOntoTheFileItselfIsRefused) {
  WriteBytes("GAUSS.DAT", "data");
  // Two names for one file: comparing names would not notice it, and POSIX rename reports success
  // for such a pair while leaving both in place.
  fs::create_hard_link("GAUSS.DAT", "GAUSS.bak");
  EXPECT_FALSE(MakeBackup("GAUSS.DAT", "GAUSS.DAT"));
  EXPECT_FALSE(MakeBackup("GAUSS.DAT", "bak"));
  EXPECT_EQ(ReadBytes("GAUSS.DAT"), "data");
}

TEST_F(FileNamesTest, MakeBackupWithLongNamesOffUsesTheNamesAsGiven) {
  SetUseLongNames(false);
  WriteBytes("GAUSS.DAT", "data");
  EXPECT_FALSE(MakeBackup("gauss.dat", "bak"));
  EXPECT_TRUE(MakeBackup("GAUSS.DAT", "bak"));
  EXPECT_EQ(ReadBytes("GAUSS.bak"), "data");
}

}  // namespace
}  // namespace vermatik
