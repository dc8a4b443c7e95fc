#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/erweitert_form.h"
#include "dialogs/extended_dialog.h"
#include "dialogs/location_record.h"
#include "state/coordinate_state.h"
#include "textio/profile.h"
#include "tests/scratch_dir.h"
#include "tests/support/offscreen_app.h"
#include "tests/support/recording_message_ui.h"

namespace vermatik {
namespace {

constexpr const char* kZoneRangeError = "Zeitzone mu\xDF zwischen\n\r-12 und 12 liegen!";

TEST(LocationRecord, ExamplesByteForByte) {
  struct Case {
    const char* name;
    const char* country;
    double breite;
    double laenge;
    float tz;
    const char* record;
  };
  const Case cases[] = {
      {"Berlin", "Deutschland", 52.52, 13.4, 1.0f,
       "Berlin, Deutschland              52.52N  13.40E MEZ    "},
      {"Quito", "", -0.22, -78.5125, -5.0f,
       "Quito                             0.22S  78.51W GMT-5  "},
      // The name alone fills the field: the country is lost, one blank stays.
      {"Ein Ortsname mit genau 32 Zeiche", "Land", 1.0, 2.0, 0.0f,
       "Ein Ortsname mit genau 32 Zeiche  1.00N   2.00E GMT    "},
      {"Gro\xDF" "enhain", "", 51.3, 13.55, 1.0f,
       "Grossenhain                      51.30N  13.55E MEZ    "},
      // Sharp s becomes two letters before the cut to 32.
      {"\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF", "", 0.0, 0.0, 2.0f,
       "ssssssssssssssssssssssssssssssss  0.00N   0.00E GMT+2  "},
      {"Pol", "", -90.0, 180.0, 12.0f,
       "Pol                              90.00S 180.00E GMT+12 "},
      {"Dateline", "", 0.0, 190.0, -12.0f,
       "Dateline                          0.00N 170.00W GMT-12 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> record =
        BuildLocationRecord(c.name, c.country, c.breite, c.laenge, c.tz);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(*record, c.record);
    EXPECT_EQ(record->size(), kLocationRecordChars);
  }
}

TEST(LocationRecord, TimeZoneTexts) {
  struct Case {
    float tz;
    const char* text;  // nullptr: refused
  };
  const Case cases[] = {
      {0.0f, " GMT"},        {-0.0f, " GMT"},       {1.0f, " MEZ"},
      {2.0f, " GMT+2"},      {-5.0f, " GMT-5"},     {5.5f, " GMT+5.5"},
      {-3.5f, " GMT-3.5"},   {12.75f, " GMT+12.75"}, {-12.5f, " GMT-12.5"},
      {0.1f, " GMT+0.1"},    {12.999f, " GMT+13"},   {13.0f, nullptr},
      {-13.0f, nullptr},     {100.0f, nullptr},      {std::numeric_limits<float>::infinity(), nullptr},
      {std::numeric_limits<float>::quiet_NaN(), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    const std::optional<std::string> text = TimeZoneText(c.tz);
    if (c.text == nullptr) {
      EXPECT_FALSE(text.has_value()) << *text;
      EXPECT_FALSE(BuildLocationRecord("X", "", 0.0, 0.0, c.tz).has_value());
    } else {
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(*text, c.text);
    }
  }
  // Long texts are cut at column 55.
  EXPECT_EQ(BuildLocationRecord("X", "", 1.0, 1.0, 12.75f)->substr(47), " GMT+12.");
  EXPECT_EQ(BuildLocationRecord("X", "", 1.0, 1.0, -12.5f)->substr(47), " GMT-12.");
}

TEST(LocationRecord, ToSingleSaturates) {
  EXPECT_EQ(ToSingle(1e39), std::numeric_limits<float>::infinity());
  EXPECT_EQ(ToSingle(-1e300), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(ToSingle(12.75), 12.75f);
  EXPECT_TRUE(std::isnan(ToSingle(std::nan(""))));
}

TEST(LocationRecord, LongitudeIntoMinus180To180) {
  struct Case {
    double in;
    double out;
  };
  const Case cases[] = {
      {190.0, -170.0},  {180.0, 180.0},   {-180.0, -180.0}, {540.0, 180.0}, {-540.0, -180.0},
      {900.25, 180.25 - 360.0},           {-190.5, 169.5},  {7.5, 7.5},     {-0.0, -0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(NormalizeLongitude(c.in), c.out);
  }
  // The loops alone, where they end in time, give exactly the same.
  for (double x = -100000.0; x <= 100000.0; x += 77.123456789) {
    double looped = x;
    while (looped > 180.0) looped -= 360.0;
    while (looped < -180.0) looped += 360.0;
    ASSERT_EQ(NormalizeLongitude(x), looped) << x;
  }
  // Huge values end too, within the range.
  for (double x : {1e300, -1e300, 1e17 + 3.0, -std::numeric_limits<double>::max()}) {
    const double normal = NormalizeLongitude(x);
    EXPECT_TRUE(normal >= -180.0 && normal <= 180.0) << x << " -> " << normal;
  }
  EXPECT_TRUE(std::isnan(NormalizeLongitude(std::nan(""))));
  EXPECT_EQ(NormalizeLongitude(HUGE_VAL), HUGE_VAL);
}

// The command through the dialog: a position from the state, name, country and time zone typed.
class AppendLocationRecordTest : public ScratchDirTest {
 protected:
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
    QTest::mouseClick(qobject_cast<QAbstractButton*>(dialog->Item(kIdOrtsdatei)),
                      Qt::LeftButton);
  }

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
  WriteBytes("ORTE.DAT", std::string("Alt\r\n\x1A", 6));
  State().Laenge = -78.5125;
  State().Breite = -0.22;
  Add("Quito", "", "-5");
  EXPECT_EQ(ReadBytes("ORTE.DAT"),
            "Alt\r\nQuito                             0.22S  78.51W GMT-5  \r\n");
}

TEST_F(AppendLocationRecordTest, BringsLaengeIntoRangeInTheState) {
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
  for (const char* zone : {"13", "-13", "1e39"}) {
    SCOPED_TRACE(zone);
    ui.boxes.clear();
    Add("Berlin", "", zone);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kZoneRangeError);
    EXPECT_EQ(ui.boxes[0].caption, "FEHLER");
    EXPECT_EQ(ui.boxes[0].icon, MessageIcon::kStop);
  }
  ui.boxes.clear();
  Add("Berlin", "", "eins");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Bitte Ziffern eingeben!");
  EXPECT_EQ(ReadBytes("ORTE.DAT"), "");
  EXPECT_EQ(State().Zeitzone, shown);  // this command leaves the state's time zone alone
}

TEST_F(AppendLocationRecordTest, RefusesAnEmptyName) {
  Add("   ", "Deutschland", "1");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Kein Ortsname eingegeben!");
  EXPECT_EQ(ui.boxes[0].caption, "FEHLER");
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
