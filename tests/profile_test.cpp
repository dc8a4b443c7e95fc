/*
 * Checks how a profile is selected, read and written through calls that share one process-wide
 * current path. Each test gets a scratch directory as its current directory, puts small INI texts
 * there, sets the path with SelectProfile or SetProfilePath, and compares the results with literal
 * values. SelectProfile may follow a redirect found in the file, while SetProfilePath takes the
 * path as given, so tests of parsing and formatting use the latter. Where the place of a write
 * matters, the file is read back by explicit path, independently of the current selection.
 */
#include "files/profile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "files/file_names.h"
#include "files/ini_file.h"
#include "tests/scratch_dir.h"

namespace vermatik {
namespace {

namespace fs = std::filesystem;

// The current directory is the scratch directory; the Windows directory is its "win".
class ProfileTest : public ScratchDirTest {
 protected:
  // The base set-up must run first, because win_ is built from dir_ and "win" is created relative
  // to the current directory. XDG_CONFIG_HOME then makes that folder the Windows directory for the
  // code under test. Clearing the path starts each test with no profile selected.
  void SetUp() override {
    ScratchDirTest::SetUp();
    fs::create_directory("win");
    win_ = dir_ + "/win";
    ::setenv("XDG_CONFIG_HOME", win_.c_str(), 1);
    SetUseLongNames(true);
    SetProfilePath("");
  }
  // The selected path outlives the fixture object, so it is cleared here lest the next test
  // inherit a path into this scratch directory.
  void TearDown() override {
    SetProfilePath("");
    ScratchDirTest::TearDown();
  }
  std::string win_;
};

TEST_F(ProfileTest, SelectProfileTakesTheCurrentDirectory) {
  // No such file exists yet, so the name is kept as spelled.
  SelectProfile("Vermatik.ini");
  EXPECT_EQ(ProfilePath(), dir_ + "/Vermatik.ini");
  // A file carried over from Windows in capitals is found under its stored name.
  WriteBytes("VERMATIK.INI", "");
  SelectProfile("Vermatik.ini");
  EXPECT_EQ(ProfilePath(), dir_ + "/VERMATIK.INI");

  // In the root directory the joined path must have one slash, not two.
  ASSERT_EQ(::chdir("/"), 0);
  SelectProfile("Vermatik.ini");
  EXPECT_EQ(ProfilePath(), "/Vermatik.ini");
  SelectProfile(dir_ + "/other.ini");
  EXPECT_EQ(ProfilePath(), dir_ + "/other.ini");
}

TEST_F(ProfileTest, SelectProfileFollowsTheRedirect) {
  const std::string absolute = dir_ + "/cfg/X.INI";
  struct Case {
    const char* what;
    std::string ini;  // section [Ini] of Vermatik.ini in the current directory
    std::string path;
  };
  // IniFile names the target and UseWinDir picks the base directory for a relative name. UseWinDir
  // alone keeps the file's own name: "UseWinDir=true" turns Vermatik.ini into win_/Vermatik.ini.
  // An absolute IniFile wins over UseWinDir.
  const Case cases[] = {
      {"no section Ini", "", dir_ + "/Vermatik.ini"},
      {"shared file in the Windows directory", "IniFile=SHARED.INI\r\nUseWinDir=TRUE\r\n",
       win_ + "/SHARED.INI"},
      {"shared file in the current directory", "IniFile=SHARED.INI\r\n", dir_ + "/SHARED.INI"},
      {"relative to the current directory", "IniFile=sub/S.ini\r\nUseWinDir=0\r\n",
       dir_ + "/sub/S.ini"},
      {"blanks only are no redirect", "IniFile=\"   \"\r\n", dir_ + "/Vermatik.ini"},
      {"blanks only, UseWinDir", "IniFile=\"   \"\r\nUseWinDir=True\r\n", win_ + "/Vermatik.ini"},
      {"UseWinDir without IniFile", "UseWinDir=true\r\n", win_ + "/Vermatik.ini"},
      {"UseWinDir that is no boolean", "UseWinDir=yes\r\n", dir_ + "/Vermatik.ini"},
      {"absolute IniFile", "IniFile=" + absolute + "\r\n", absolute},
      {"absolute IniFile, UseWinDir", "IniFile=" + absolute + "\r\nUseWinDir=TRUE\r\n", absolute},
  };
  for (const Case& c : cases) {
    WriteBytes("Vermatik.ini", "[Ini]\r\n" + c.ini);
    SelectProfile("Vermatik.ini");
    EXPECT_EQ(ProfilePath(), c.path) << c.what;
  }
  // An absolute name stays the path when UseWinDir stands alone.
  WriteBytes("abs.ini", "[Ini]\r\nUseWinDir=TRUE\r\n");
  SelectProfile(dir_ + "/abs.ini");
  EXPECT_EQ(ProfilePath(), dir_ + "/abs.ini");
}

TEST_F(ProfileTest, RedirectedReadsAndWritesGoToTheSharedFileOneLevelOnly) {
  const std::string pointer = "[Ini]\r\nIniFile=SHARED.INI\r\nUseWinDir=TRUE\r\n";
  // The same key has a different value in each file, so the value read back tells which file was
  // used: local.dat would mean the redirect was ignored.
  WriteBytes("Vermatik.ini", pointer + "[Vermatik]\r\nGeoFile=local.dat\r\n");
  // The shared file's own redirect is never followed.
  WriteBytes("win/SHARED.INI",
             "[Ini]\r\nIniFile=OTHER.INI\r\n[Vermatik]\r\nGeoFile=shared.dat\r\n");
  SelectProfile("Vermatik.ini");
  EXPECT_EQ(ProfilePath(), win_ + "/SHARED.INI");
  EXPECT_EQ(ReadProfileString("Vermatik", "GeoFile", "Geo.dat"), "shared.dat");
  EXPECT_TRUE(WriteProfileString("Vermatik", "GaussFile", "out.dat"));
  EXPECT_EQ(IniRead(win_ + "/SHARED.INI", "Vermatik", "GaussFile"), "out.dat");
  EXPECT_EQ(ReadBytes("Vermatik.ini"), pointer + "[Vermatik]\r\nGeoFile=local.dat\r\n");
  EXPECT_FALSE(fs::exists("win/OTHER.INI"));

  // Selecting another file and then Vermatik.ini again lands on the same file.
  SelectProfile("Sternrad.Ini");
  EXPECT_EQ(ProfilePath(), dir_ + "/Sternrad.Ini");
  // The redirect is looked up in the current directory again, not beside the previously selected
  // file.
  SelectProfile("Vermatik.ini");
  EXPECT_EQ(ProfilePath(), win_ + "/SHARED.INI");
}

// Inside a read scope the file is read once: reads see it as it was when the scope began.
TEST_F(ProfileTest, ReadScopeReadsTheFileOnce) {
  WriteBytes("p.ini", "[A]\r\nX=1\r\nB=True\r\n");
  SetProfilePath("p.ini");
  {
    // The guard needs a name: an unnamed temporary would end at once, and the reads below would
    // see the rewritten file.
    const ProfileReadScope once;
    WriteBytes("p.ini", "[A]\r\nX=2\r\nB=False\r\n");
    EXPECT_EQ(ReadProfileString("A", "X", ""), "1");
    EXPECT_EQ(ReadProfileReal("A", "X", 0.0), 1.0);
    EXPECT_TRUE(ReadProfileBool("A", "B", false));
    EXPECT_EQ(ReadProfileString("A", "Y", "default"), "default");
  }
  // With the scope closed, the same call reads the disk again and finds the second text.
  EXPECT_EQ(ReadProfileString("A", "X", ""), "2");
}

TEST_F(ProfileTest, ProfilePathIsCutAt255) {
  SetProfilePath(std::string(300, 'p'));
  EXPECT_EQ(ProfilePath(), std::string(255, 'p'));
}

TEST_F(ProfileTest, ReadProfileRealNeedsAWholeNumber) {
  struct Case {
    const char* line;  // nullptr: no such key
    double expected;   // with the default -1
  };
  const std::string digits = std::string(252, '0') + "5";  // 253 characters arrive
  const Case cases[] = {
      {"K=52.5", 52.5},
      {"K=\" 52.5\"", 52.5},  // a leading blank is skipped
      {"K=  -1.5e3  ", -1500.0},
      {"K=.5", 0.5},
      {"K=52.5x", -1.0},
      {"K=52,5", -1.0},
      {"K=\"52.5 \"", -1.0},  // a trailing blank is not consumed
      {"K=", -1.0},
      {"K=1e999", -1.0},  // out of the double range
      {"K=f", -1.0},
      {nullptr, -1.0},
  };
  // The row without a key still writes the section, with Other=1, so it tests a missing key rather
  // than a missing section.
  for (const Case& c : cases) {
    WriteBytes("p.ini", std::string("[S]\r\n") + (c.line ? c.line : "Other=1") + "\r\n");
    SetProfilePath("p.ini");
    EXPECT_EQ(ReadProfileReal("S", "K", -1.0), c.expected) << (c.line ? c.line : "(missing)");
  }
  // The cut comes before the parsing: 252 zeros and the 5 remain, which is 5.0. If the x were
  // kept, the text would be no whole number and the result would be -1.
  WriteBytes("p.ini", "[S]\r\nK=" + digits + "x\r\n");  // the 254th character is cut off
  EXPECT_EQ(ReadProfileReal("S", "K", -1.0), 5.0);
  SetProfilePath("missing.ini");
  EXPECT_EQ(ReadProfileReal("S", "K", 6377397.155), 6377397.155);
}

TEST_F(ProfileTest, ReadProfileBoolKnowsFourWords) {
  struct Case {
    const char* value;             // nullptr: no such key
    std::optional<bool> expected;  // nullopt: the default
  };
  // Values are cut to five characters before they are compared. FALSEHOOD becomes FALSE and
  // matches, but TRUE1 is exactly five long, keeps its 1 and matches nothing.
  const Case cases[] = {
      {"true", true},          {"TRUE", true},      {"1", true},
      {"True", true},          {"False", false},    {"0", false},
      {"FALSEHOOD", false},  // cut to FALSE
      {"yes", std::nullopt},   {"2", std::nullopt}, {"", std::nullopt},
      {"TRUE1", std::nullopt}, {"F", std::nullopt}, {"01", std::nullopt},
      {nullptr, std::nullopt},
  };
  SetProfilePath("p.ini");
  for (const Case& c : cases) {
    WriteBytes("p.ini", c.value ? std::string("[S]\r\nB=") + c.value + "\r\n" : "[S]\r\n");
    // Both defaults are tried, since with one alone a fallback could not be told from a value that
    // was really recognised.
    for (const bool fallback : {false, true}) {
      EXPECT_EQ(ReadProfileBool("S", "B", fallback), c.expected.value_or(fallback))
          << (c.value ? c.value : "(missing)") << " default " << fallback;
    }
  }
}

TEST_F(ProfileTest, ReadProfileStringTakes253Characters) {
  SetProfilePath("p.ini");
  WriteBytes("p.ini", "[S]\r\nLong=" + std::string(300, 'x') + "\r\nEmpty=\r\n");
  EXPECT_EQ(ReadProfileString("S", "Long", ""), std::string(253, 'x'));
  // A key that is present but empty gives the empty text; the default is for missing keys only,
  // and is itself cut to 253.
  EXPECT_EQ(ReadProfileString("S", "Empty", "default"), "");
  EXPECT_EQ(ReadProfileString("S", "Missing", "Sternrad.Ini"), "Sternrad.Ini");
  EXPECT_EQ(ReadProfileString("S", "Missing", std::string(300, 'd')), std::string(253, 'd'));
}

TEST_F(ProfileTest, WritesUseTheProfileFormats) {
  SetProfilePath("p.ini");
  struct Case {
    double value;
    std::int16_t decimals;
    const char* text;
  };
  // Negative decimals set a maximum and drop trailing zeros, so 7.0 with -3 gives "7"; positive
  // decimals are fixed, so 7.0 with 2 gives "7.00". A half rounds away from zero: 1234.5 gives
  // 1235, where printf would give 1234. The minus sign stays even when all digits round to zero.
  const Case cases[] = {
      {52.5, -3, "52.5"},      {7.0, -3, "7"},          {7.0, 2, "7.00"},
      {-0.00049, 3, "-0.000"}, {12.3456, -3, "12.346"}, {1234.5, 0, "1235"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(WriteProfileReal("S", "R", c.value, c.decimals));
    EXPECT_EQ(IniRead("p.ini", "S", "R"), c.text) << c.value << " / " << c.decimals;
  }
  EXPECT_TRUE(WriteProfileBool("S", "T", true));
  EXPECT_TRUE(WriteProfileBool("S", "F", false));
  EXPECT_TRUE(WriteProfileString("S", "Name", "K\xF6ln"));
  // Every row above wrote the same key R, so only the last value, 1235, remains, still in first
  // place. New keys follow in the order written, and the byte F6 is stored unchanged.
  EXPECT_EQ(ReadBytes("p.ini"), "[S]\r\nR=1235\r\nT=True\r\nF=False\r\nName=K\xF6ln\r\n");
  EXPECT_TRUE(ReadProfileBool("S", "T", false));
  EXPECT_FALSE(ReadProfileBool("S", "F", true));
}

TEST_F(ProfileTest, RefusedWritesReturnFalse) {
  // With an empty path there is no file to write to, and reads fall back to the default.
  SetProfilePath("");
  EXPECT_FALSE(WriteProfileString("S", "K", "v"));
  EXPECT_EQ(ReadProfileString("S", "K", "d"), "d");
  // A directory bearing the profile's name makes each typed write fail; it must also stay empty
  // afterwards.
  fs::create_directory("dir.ini");
  SetProfilePath("dir.ini");
  EXPECT_FALSE(WriteProfileString("S", "K", "v"));
  EXPECT_FALSE(WriteProfileBool("S", "K", true));
  EXPECT_FALSE(WriteProfileReal("S", "K", 1.0, 0));
  EXPECT_TRUE(fs::is_empty("dir.ini"));
}

}  // namespace
}  // namespace vermatik
