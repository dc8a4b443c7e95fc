/*
 * Checks how InitCoordinateState fills the process-wide record behind State() from a command line
 * and from Vermatik.ini in the test's scratch directory. A test first puts values into the record
 * that the call has to replace, or resets it, then writes the profile if it needs one, calls
 * InitCoordinateState and reads State() again. The record and the selected profile path outlive a
 * single test, so the fixture resets the record on both sides of each test and clears the path
 * afterwards.
 */
#include "state/coordinate_state.h"

#include <gtest/gtest.h>

#include <string>

#include "files/file_names.h"
#include "files/profile.h"
#include "tests/scratch_dir.h"

namespace vermatik {
namespace {

class CoordinateStateTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    SetUseLongNames(true);
    ResetCoordinateState();
  }
  // InitCoordinateState leaves the profile path pointing into this test's scratch directory, so
  // the path is cleared before the base class finishes; a later test would otherwise start with a
  // path that is not its own.
  void TearDown() override {
    ResetCoordinateState();
    SetProfilePath("");
    ScratchDirTest::TearDown();
  }
};

TEST_F(CoordinateStateTest, WithoutAProfileEveryFieldHasItsStartValue) {
  // These fields get values other than their start values, so the checks below show that
  // InitCoordinateState itself writes them: Zeitzone, for example, must go from 1 back to 100.
  State().OrtsName = "Bonn";
  State().Land = "D";
  State().Hoehe = 60.0;
  State().Gueltig = true;
  State().Zeitzone = 1.0f;
  InitCoordinateState("");
  const CoordinateState& s = State();
  EXPECT_EQ(s.Laenge, 0.0);
  EXPECT_EQ(s.Breite, 0.0);
  EXPECT_EQ(s.BesselA, 6377397.155);
  EXPECT_EQ(s.BesselB, 6356078.96325);
  EXPECT_EQ(s.X, 0.0);
  EXPECT_EQ(s.Y, 0.0);
  EXPECT_EQ(s.Z, 0.0);
  EXPECT_EQ(s.Hoehe, 0.0);
  EXPECT_EQ(s.Rechtswert, 0.0);
  EXPECT_EQ(s.Hochwert, 0.0);
  EXPECT_EQ(s.GeoFile, "Geo.dat");
  EXPECT_EQ(s.GaussFile, "Gauss.dat");
  EXPECT_EQ(s.OrtsName, "");
  EXPECT_EQ(s.Land, "");
  EXPECT_FALSE(s.FileCon);
  EXPECT_TRUE(s.EchoOutput);
  EXPECT_TRUE(s.MitHeader);
  EXPECT_FALSE(s.Gueltig);
  EXPECT_EQ(s.OrtChangedMsg, 0u);
  EXPECT_EQ(s.Zeitzone, 100.0f);
  // Vermatik.ini stays the selected profile.
  EXPECT_EQ(ProfilePath(), dir_ + "/Vermatik.ini");
}

TEST_F(CoordinateStateTest, FileConIsASubstringInAnyCase) {
  struct Case {
    std::string commandLine;
    bool fileCon;
  };
  // The word needs no boundaries around it, but a blank inside it breaks the match. With 248
  // blanks its seven letters end at 255; with 249 the final N is character 256 and is lost.
  const Case cases[] = {
      {"FILECON", true},
      {"filecon", true},
      {"/FileCon", true},
      {"NOFILECONVERSION", true},
      {"Close", false},
      {"FILE CON", false},
      {"", false},
      {std::string(248, ' ') + "FILECON", true},   // ends at character 255
      {std::string(249, ' ') + "FILECON", false},  // beyond the first 255 characters
  };
  for (const Case& c : cases) {
    // Without the reset, a true left by one case could hide that the next one failed to set the
    // flag.
    ResetCoordinateState();
    InitCoordinateState(c.commandLine);
    EXPECT_EQ(State().FileCon, c.fileCon) << '"' << c.commandLine << '"';
  }
}

TEST_F(CoordinateStateTest, SettingsComeFromVermatikIni) {
  WriteBytes("Vermatik.ini",
             "[Vermatik]\r\n"
             "BesselA=6378137\r\n"
             "BesselB=6356752.31425\r\n"
             "GeoFile=" +
                 std::string(300, 'g') +
                 "\r\n"
                 "GaussFile=out.dat\r\n"
                 "EchoOutput=0\r\n"
                 "MitHeader=False\r\n");
  InitCoordinateState("");
  EXPECT_EQ(State().BesselA, 6378137.0);
  EXPECT_EQ(State().BesselB, 6356752.31425);
  // The profile holds 300 letters, of which the first 255 are kept.
  EXPECT_EQ(State().GeoFile, std::string(255, 'g'));
  EXPECT_EQ(State().GaussFile, "out.dat");
  EXPECT_FALSE(State().EchoOutput);
  EXPECT_FALSE(State().MitHeader);
}

TEST_F(CoordinateStateTest, UnreadableSettingsGiveTheDefaults) {
  WriteBytes("Vermatik.ini",
             "[vermatik]\r\n"
             "BesselA=6377397,155\r\n"
             "BesselB=6356078.96325 m\r\n"
             "EchoOutput=yes\r\n"
             "MitHeader=\r\n");
  // The opposite of each default, so a setting that cannot be read must be replaced and not merely
  // left alone. The decimal comma in BesselA must not yield a number cut off at 6377397.
  State().BesselA = 1.0;
  State().EchoOutput = false;
  State().MitHeader = false;
  InitCoordinateState("");
  EXPECT_EQ(State().BesselA, 6377397.155);
  EXPECT_EQ(State().BesselB, 6356078.96325);
  EXPECT_TRUE(State().EchoOutput);
  EXPECT_TRUE(State().MitHeader);
  EXPECT_EQ(State().Zeitzone, 100.0f);
}

TEST_F(CoordinateStateTest, GpsShiftTakesTheGridOnlyWhenAskedForIt) {
  // Key and value match in any letter case and blanks around the value are ignored; an unknown,
  // empty or absent value means Helmert.
  const struct {
    const char* line;
    GpsShiftMethod method;
  } cases[] = {
      {"GpsShift=BETA2007\r\n", GpsShiftMethod::kBeta2007},
      {"gpsshift=beta2007\r\n", GpsShiftMethod::kBeta2007},
      {"GpsShift= BETA2007 \r\n", GpsShiftMethod::kBeta2007},
      {"GpsShift=Helmert\r\n", GpsShiftMethod::kHelmert},
      {"GpsShift=NTv2\r\n", GpsShiftMethod::kHelmert},
      {"GpsShift=\r\n", GpsShiftMethod::kHelmert},
      {"", GpsShiftMethod::kHelmert},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    WriteBytes("Vermatik.ini", std::string("[Vermatik]\r\n") + c.line);
    // Starting from the grid method makes the Helmert cases, the absent key included, prove that
    // the field is written.
    State().GpsShift = GpsShiftMethod::kBeta2007;
    InitCoordinateState("");
    EXPECT_EQ(State().GpsShift, c.method);
  }
}

// GpsGrid names the grid file as GeoFile names its file: the text as written, up to the
// program's length for file names; without the key, none (BETA2007.gsb).
TEST_F(CoordinateStateTest, GpsGridIsTheNameAsWritten) {
  // 306 characters, directory included; the limit applies to the whole text, not to the last path
  // component.
  const std::string longName = "grids/" + std::string(300, 'g');
  const struct {
    std::string line;
    std::string grid;
  } cases[] = {
      {"GpsGrid=BWTA2017.gsb\r\n", "BWTA2017.gsb"},
      {"gpsgrid=/opt/grids/BY-KANU.gsb\r\n", "/opt/grids/BY-KANU.gsb"},
      {"GpsGrid=\r\n", ""},
      {"GpsGrid=" + longName + "\r\n", longName.substr(0, kMaxFileNameText)},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    WriteBytes("Vermatik.ini", "[Vermatik]\r\nGpsShift=BETA2007\r\n" + c.line);
    // An empty or absent key must clear this name, or a grid from earlier settings would stay
    // selected.
    State().GpsGrid = "stale.gsb";
    InitCoordinateState("");
    EXPECT_EQ(State().GpsGrid, c.grid);
    EXPECT_EQ(State().GpsShift, GpsShiftMethod::kBeta2007);
  }
}

}  // namespace
}  // namespace vermatik
