/*
 * Drives the dialog's command that appends one location to ORTE.DAT and compares the bytes on
 * disk. SetUp gives the shared coordinate state a valid position and opens the dialog on an empty
 * file; Add types the three fields and clicks; the tests then look at the file, the state and the
 * boxes gathered in ui. The files go by relative names, so the scratch directory must be in place
 * before the first write.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "dialogs/erweitert_form.h"
#include "dialogs/extended_dialog.h"
#include "files/profile.h"
#include "state/coordinate_state.h"
#include "tests/scratch_dir.h"
#include "tests/support/offscreen_app.h"
#include "tests/support/recording_message_ui.h"
#include "text/messages.h"

namespace vermatik {
namespace {

// The command through the dialog: a position from the state, name, country and time zone typed.
class AppendLocationRecordTest : public ScratchDirTest {
 protected:
  // The order matters: Qt cannot build a widget before the application object exists, and the
  // state is reset so that nothing an earlier test stored, such as its OrtsName, carries over.
  void SetUp() override {
    ScratchDirTest::SetUp();
    OffscreenApplication();
    ResetCoordinateState();
    InitCoordinateState("");
    State().Laenge = 13.4;
    State().Breite = 52.52;
    State().Gueltig = true;
    WriteBytes("ORTE.DAT", "");
    dialog = std::make_unique<ExtendedDialog>(nullptr, "");
    dialog->show();
  }

  // The dialog goes first; left to the member's destructor, it would outlive the base class's
  // TearDown.
  void TearDown() override {
    dialog.reset();
    ScratchDirTest::TearDown();
  }

  void Type(int id, const char* text) const {
    qobject_cast<QLineEdit*>(dialog->Item(id))->setText(QString::fromUtf8(text));
  }
  void Add(const char* name, const char* country, const char* zone) const {
    Type(kIdOrtsName, name);
    Type(kIdLand, country);
    Type(kIdZeitzone, zone);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(dialog->Item(kIdOrtsdatei)), Qt::LeftButton);
  }

  // Built with the fixture, so before SetUp opens the dialog. It gathers boxes over a whole test,
  // so a test that counts them per command clears it in between.
  RecordingMessageUi ui;
  std::unique_ptr<ExtendedDialog> dialog;
};

TEST_F(AppendLocationRecordTest, AppendsOneLinePerCommand) {
  WriteBytes("ORTE.DAT", "Alt\r\n");
  Add("  Berlin ", " Deutschland", "1");
  Add("Berlin", "Deutschland", "1");  // no test for duplicates
  EXPECT_TRUE(ui.boxes.empty());
  const std::string line = "Berlin, Deutschland              52.52N  13.40E MEZ    \r\n";
  EXPECT_EQ(ReadBytes("ORTE.DAT"), "Alt\r\n" + line + line);
  EXPECT_EQ(State().OrtsName, "Berlin");
  EXPECT_EQ(State().Land, "Deutschland");
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(ProfilePath(), dir_ + "/Vermatik.ini");
}

TEST_F(AppendLocationRecordTest, ReplacesTheEndOfFileMark) {
  // The record takes the place of the final 0x1A byte, and no new mark follows it.
  WriteBytes("ORTE.DAT", std::string("Alt\r\n\x1A", 6));
  State().Laenge = -78.5125;
  State().Breite = -0.22;
  Add("Quito", "", "-5");
  EXPECT_EQ(ReadBytes("ORTE.DAT"),
            "Alt\r\nQuito                             0.22S  78.51W GMT-5  \r\n");
}

TEST_F(AppendLocationRecordTest, BringsLaengeIntoRangeInTheState) {
  // 190 lies past 180, so 360 comes off: the line shows 170.00W and the state is left at -170.
  State().Laenge = 190.0;
  State().Breite = 0.0;
  Add("X", "", "0");
  EXPECT_EQ(ReadBytes("ORTE.DAT"), "X                                 0.00N 170.00W GMT    \r\n");
  EXPECT_EQ(State().Laenge, -170.0);
  State().Laenge = 0.0;
  Add("X", "", "0");
  EXPECT_NE(ReadBytes("ORTE.DAT").find("0.00N   0.00E"), std::string::npos);
}

TEST_F(AppendLocationRecordTest, RefusesTimeZonesOutOfRange) {
  const float shown = State().Zeitzone;
  // 1e39 is beyond the largest float, about 3.4e38, so it cannot be held as a finite time zone and
  // is refused like 13.
  for (const char* zone : {"13", "-13", "1e39"}) {
    SCOPED_TRACE(zone);
    ui.boxes.clear();
    Add("Berlin", "", zone);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kZoneRangeError);
    EXPECT_EQ(ui.boxes[0].caption, kErrorCaption);
    EXPECT_EQ(ui.boxes[0].icon, MessageIcon::kStop);
  }
  ui.boxes.clear();
  Add("Berlin", "", "eins");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, kBadNumber);
  EXPECT_EQ(ReadBytes("ORTE.DAT"), "");
  EXPECT_EQ(State().Zeitzone, shown);  // this command leaves the state's time zone alone
}

TEST_F(AppendLocationRecordTest, RefusesAnEmptyName) {
  Add("   ", "Deutschland", "1");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, kNoLocationName);
  EXPECT_EQ(ui.boxes[0].caption, kErrorCaption);
  EXPECT_EQ(ReadBytes("ORTE.DAT"), "");
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(AppendLocationRecordTest, NeverCreatesAMissingFile) {
  std::filesystem::remove("ORTE.DAT");
  Add("Berlin", "", "1");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Datei  ORTE.DAT  nicht gefunden!");
  EXPECT_FALSE(std::filesystem::exists("ORTE.DAT"));
  EXPECT_EQ(ProfilePath(), dir_ + "/Vermatik.ini");
}

TEST_F(AppendLocationRecordTest, TakesTheFileNameFromSternradsProfile) {
  // The name is found in two steps: Vermatik.ini names stern.ini, whose OrtsDatName names the
  // file. Both are written after SetUp opened the dialog, so the command has to read them at the
  // click.
  WriteBytes("Vermatik.ini", "[Vermatik]\r\nSternrad.Ini=stern.ini\r\n");
  WriteBytes("stern.ini", "[Astronomieprogramm Einstellungen]\r\nOrtsDatName=orte/liste.dat\r\n");
  std::filesystem::create_directory("orte");
  WriteBytes("orte/LISTE.DAT", "");  // found whatever the case of its name
  Add("Berlin", "", "1");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(ReadBytes("orte/LISTE.DAT"),
            "Berlin                           52.52N  13.40E MEZ    \r\n");
  EXPECT_EQ(ReadBytes("ORTE.DAT"), "");
  EXPECT_EQ(ProfilePath(), dir_ + "/Vermatik.ini");
}

}  // namespace
}  // namespace vermatik
