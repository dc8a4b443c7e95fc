#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/help_service.h"
#include "dialogs/main_dialog.h"
#include "dialogs/vermatik_form.h"
#include "engine/beta2007_grid.h"
#include "geodesy/zones.h"
#include "state/coordinate_state.h"
#include "tests/scratch_dir.h"
#include "tests/support/offscreen_app.h"
#include "tests/support/recording_message_ui.h"
#include "tests/support/small_ntv2_grid.h"
#include "tests/support/tab_order.h"
#include "text/cp1252.h"
#include "text/messages.h"

namespace vermatik {
namespace {

// Stands in for the help system. It notes the requested file names and lets a test choose the
// answer to a quit request, which decides whether the window may close.
class RecordingHelp final : public HelpService {
 public:
  void ShowIndex(QWidget* owner, std::string_view helpFile) override {
    // Builds a std::string from the view, so the record stays valid after the caller's text is
    // gone.
    shown.emplace_back(helpFile);
    lastOwner = owner;
  }
  bool Quit(QWidget*, std::string_view helpFile) override {
    quits.emplace_back(helpFile);
    return quitAnswer;
  }

  std::vector<std::string> shown;
  std::vector<std::string> quits;
  QWidget* lastOwner = nullptr;
  // Agreeing is the default, so a test that doesn't care about quitting can close the window.
  bool quitAnswer = true;
};

// Every test starts a fresh program: an empty directory as current and configuration
// directory (so no real Vermatik.ini is read), recorders for boxes and help, the window shown.
class MainDialogTest : public ScratchDirTest {
 protected:
  // The order matters: the scratch directory comes first, a QApplication must exist before a
  // widget is made, and the help recorder and a reset State() must be in place before the dialog
  // is built and shown.
  void SetUp() override {
    ScratchDirTest::SetUp();
    OffscreenApplication();
    SetHelpService(&help);
    ResetCoordinateState();
    dialog = std::make_unique<MainDialog>("");
    dialog->show();
  }

  // Takes things down in reverse: the dialog goes while its help recorder is still registered and
  // the directory still exists. The recorder is a member of the fixture, so its pointer is
  // withdrawn before the fixture dies.
  void TearDown() override {
    dialog.reset();
    SetHelpService(nullptr);
    ScratchDirTest::TearDown();
  }

 public:  // the table of ways to close reaches these from plain functions
  // The cast gives null when the id belongs to another kind of control, and the helpers below
  // dereference the result unchecked. Edit and Type therefore need the id of an edit field,
  // Button, Marked and Click that of a button.
  QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(dialog->Item(id)); }
  QAbstractButton* Button(int id) const { return qobject_cast<QAbstractButton*>(dialog->Item(id)); }

  void Type(int id, const char* text) const { Edit(id)->setText(QString::fromUtf8(text)); }
  // The text of an edit field or label, as 1252 bytes.
  std::string Text(int id) const {
    return Utf8ToCp1252(ControlText(dialog->Item(id)).toUtf8().toStdString());
  }
  bool Marked(int id) const { return Button(id)->isChecked(); }
  // A real mouse click rather than a call to a slot, so checkable buttons change their mark as
  // they do for a user. Clicking a marked GPS or Nachbarstreifen switch takes its mark away.
  void Click(int id) const { QTest::mouseClick(Button(id), Qt::LeftButton); }
  void PressKey(int id, Qt::Key key) const {
    QWidget* control = dialog->Item(id);
    control->setFocus();
    QTest::keyClick(control, key);
  }

  // The decimal form with the given longitude and latitude, converted.
  void ConvertDecimal(const char* lon, const char* lat) const {
    // The height, the Ost/West and Nord/Sued switches and the GPS marks are left as they stand and
    // take part in the conversion, so a test sets them before it calls this.
    Type(kIdLaengeDezimal, lon);
    Type(kIdBreiteDezimal, lat);
    Click(kIdVonDezimal);
  }

  // Being alive is enough for this recorder to receive boxes and beeps; tests that need a separate
  // record simply declare another one.
  RecordingMessageUi ui;
  RecordingHelp help;
  std::unique_ptr<MainDialog> dialog;
};

constexpr int kSwitches[] = {
    kIdOst,           kIdWest,           kIdNord,    kIdSued, kIdNachbarstreifen,
    kIdGpsKartesisch, kIdGpsGeografisch, kIdBeta2007};

TEST_F(MainDialogTest, FirstDisplayMarksOstAndNordAndLeavesTheFieldsAlone) {
  for (int id : kSwitches) {
    EXPECT_EQ(Marked(id), id == kIdOst || id == kIdNord) << id;
  }
  for (int id : {kIdLaengeGrad, kIdLaengeDezimal, kIdRechtswert, kIdX, kIdUtmZone}) {
    EXPECT_EQ(Text(id), "") << id;
  }
  // The height is the exception among the fields checked here: it starts with 0 where the others
  // start blank.
  EXPECT_EQ(Text(kIdHoehe), "0");
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Koordinatenumwandlung"));
  EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
  // Equal minimum and maximum sizes mean that the window cannot be resized.
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
}

// One row of degree, minute and second texts with the signed result in degrees; east and north are
// positive.
struct DmsCase {
  const char* degrees;
  const char* minutes;
  const char* seconds;
  bool switchedSouthWest;
  double expected;
};

// The same text goes into the longitude and the latitude fields, so both axes follow one rule.
TEST_F(MainDialogTest, DmsInputCombinesSignsAndSwitches) {
  // Minutes and seconds follow the sign of the degrees: -7 and 30 give -(7 + 30/60) = -7.5, which
  // West turns into 7.5. A sign typed on the minutes counts by itself, so 7 and -30 give 7 - 0.5 =
  // 6.5. With 36 seconds, 7 + 36/3600 = 7.01.
  const DmsCase cases[] = {
      {"0", "30", "0", false, 0.5},   {"0", "30", "0", true, -0.5},
      {"-7", "30", "", true, 7.5},     // the typed sign and the switch cancel
      {"7", "-30", "", false, 6.5},    // minutes keep their own sign
      {"7,5", "", "", false, 7.5},     // decimal comma in a validated field
      {"7", "30abc", "", false, 7.5},  // lenient minutes
      {"7", "", "36", false, 7.01},    // empty minutes count 0
      {"-0", "30", "", false, 0.5},    // minus zero is no negative degree
  };
  for (const DmsCase& c : cases) {
    SCOPED_TRACE(std::string(c.degrees) + " " + c.minutes + " " + c.seconds);
    // Each row presses one switch of both pairs, because the conversion before it has set the
    // marks anew from the sign of its own result.
    Click(c.switchedSouthWest ? kIdWest : kIdOst);
    Click(c.switchedSouthWest ? kIdSued : kIdNord);
    for (int id : {kIdLaengeGrad, kIdBreiteGrad}) Type(id, c.degrees);
    for (int id : {kIdLaengeMinuten, kIdBreiteMinuten}) Type(id, c.minutes);
    for (int id : {kIdLaengeSekunden, kIdBreiteSekunden}) Type(id, c.seconds);
    Click(kIdVonGradMinSek);
    EXPECT_NEAR(State().Laenge, c.expected, 1e-12);
    EXPECT_NEAR(State().Breite, c.expected, 1e-12);
    EXPECT_TRUE(State().Gueltig);
    // The marks follow the result, not the click: the third row presses West, arrives at 7.5 and
    // ends with Ost marked.
    EXPECT_EQ(Marked(kIdWest), c.expected < 0);
    EXPECT_EQ(Marked(kIdSued), c.expected < 0);
  }
  // Empty minutes or seconds and trailing letters after the minutes are accepted without a box.
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(MainDialogTest, DecimalInputIsNegatedByWestAndSouth) {
  Click(kIdWest);
  Click(kIdSued);
  // The switches negate what is typed: -7.5 under West becomes 7.5 and 33 under South becomes -33.
  // The longitude's mark then moves to Ost while Sued stays.
  ConvertDecimal("-7.5", "33");
  EXPECT_DOUBLE_EQ(State().Laenge, 7.5);
  EXPECT_DOUBLE_EQ(State().Breite, -33.0);
  EXPECT_TRUE(Marked(kIdOst));
  EXPECT_TRUE(Marked(kIdSued));
  // A decimal input also fills the other angle form: 7.5 is shown as 7 degrees, 30 minutes, 0.0
  // seconds.
  EXPECT_EQ(Text(kIdLaengeGrad), "7");
  EXPECT_EQ(Text(kIdLaengeMinuten), "30");
  EXPECT_EQ(Text(kIdLaengeSekunden), "0.0");
  EXPECT_EQ(Text(kIdBreiteDezimal), "33.00000");  // the angles show no sign
  // South of the equator the grid value keeps its minus sign, unlike the angles. Calling front()
  // needs a non-empty field, which the conversion has just filled.
  EXPECT_EQ(Text(kIdHochwert).front(), '-');
}

// A typed decimal angle and the exact texts expected back, with one decimal for the seconds and
// five for the decimal degrees.
struct AngleDisplayCase {
  const char* typed;
  const char* degrees;
  const char* minutes;
  const char* seconds;
  const char* decimal;
};

TEST_F(MainDialogTest, DisplayCutsAnglesIntoDegreesMinutesSeconds) {
  // In the first row 0.9999889 degrees are 59.999334 minutes, and the rest is 59.96 seconds, which
  // rounds to 60.0. The carry runs through the minutes into the degrees and gives 8 0 0.0, while
  // the decimal field rounds on its own to 7.99999. In the second row 0.1234567 degrees are
  // 7.407402 minutes, leaving 24.44 seconds.
  const AngleDisplayCase cases[] = {
      {"7.9999889", "8", "0", "0.0", "7.99999"},  // seconds of 60.0 carry into the minute
      {"9.1234567", "9", "7", "24.4", "9.12346"},
      {"7", "7", "0", "0.0", "7.00000"},
      {"0", "0", "0", "0.0", "0.00000"},
  };
  for (const AngleDisplayCase& c : cases) {
    SCOPED_TRACE(c.typed);
    ConvertDecimal(c.typed, c.typed);
    EXPECT_EQ(Text(kIdLaengeGrad), c.degrees);
    EXPECT_EQ(Text(kIdLaengeMinuten), c.minutes);
    EXPECT_EQ(Text(kIdLaengeSekunden), c.seconds);
    EXPECT_EQ(Text(kIdLaengeDezimal), c.decimal);
    EXPECT_EQ(Text(kIdBreiteGrad), c.degrees);
    EXPECT_EQ(Text(kIdBreiteMinuten), c.minutes);
    EXPECT_EQ(Text(kIdBreiteSekunden), c.seconds);
    EXPECT_EQ(Text(kIdBreiteDezimal), c.decimal);
  }
}

TEST_F(MainDialogTest, UtmLabelOnlyUpToEightyDegrees) {
  ConvertDecimal("7", "50");
  EXPECT_EQ(Text(kIdUtmZone), "UTM-Zone 32 U");
  ConvertDecimal("7", "80");
  EXPECT_EQ(Text(kIdUtmZone),
            "UTM-Zone " + UtmZoneLabel({LatitudeDegrees(80.0), LongitudeDegrees(7.0)}));
  ConvertDecimal("7", "80.0001");
  EXPECT_EQ(Text(kIdUtmZone), "");
  Click(kIdSued);
  ConvertDecimal("7", "80.0001");
  EXPECT_EQ(Text(kIdUtmZone), "");
}

TEST_F(MainDialogTest, HeightShowsAtMostOneDecimal) {
  // A trailing zero after the point is dropped, and -0.04 rounds to zero but keeps its sign. The
  // text "12,25 m" is read as 12.25, ignoring the unit, and the half goes up to 12.3. An empty
  // field counts as 0.
  const std::pair<const char*, const char*> cases[] = {
      {"123.40", "123.4"}, {"100", "100"}, {"-0.04", "-0"}, {"12,25 m", "12.3"}, {"", "0"}};
  for (const auto& [typed, shown] : cases) {
    SCOPED_TRACE(typed);
    Type(kIdHoehe, typed);
    ConvertDecimal("7", "50");
    EXPECT_EQ(Text(kIdHoehe), shown);
  }
}

TEST_F(MainDialogTest, GpsGeographicInputIsShiftedToBessel) {
  Type(kIdHoehe, "0");
  Click(kIdGpsGeografisch);
  // The two GPS switches are independent: marking the second leaves the first marked, which the
  // next line makes sure of before converting.
  Click(kIdGpsKartesisch);
  ASSERT_TRUE(Marked(kIdGpsGeografisch));
  ConvertDecimal("7", "50");
  EXPECT_NEAR(State().Breite, 50.0011497, 1e-7);
  EXPECT_NEAR(State().Laenge, 7.0007524, 1e-7);
  EXPECT_NEAR(State().Hoehe, -48.956, 1e-3);
  EXPECT_EQ(Text(kIdLaengeDezimal), "7.00075");
  EXPECT_EQ(Text(kIdBreiteDezimal), "50.00115");
  // To one decimal -48.956 is -49.0, and the zero is dropped.
  EXPECT_EQ(Text(kIdHoehe), "-49");
  EXPECT_EQ(Text(kIdX), "4076.613");  // the shifted cartesian values
  EXPECT_EQ(Text(kIdY), "500.599");
  EXPECT_EQ(Text(kIdZ), "4862.339");
  // Both marks go out after the conversion, also the one that played no part. The fields now hold
  // Bessel values, and a mark left on would shift them a second time at the next click.
  EXPECT_FALSE(Marked(kIdGpsGeografisch));
  EXPECT_FALSE(Marked(kIdGpsKartesisch));
}

// GpsShift=BETA2007 in Vermatik.ini: the grid inside Germany; outside it a box, and the
// fields and the position stay as they were.
TEST_F(MainDialogTest, GpsShiftBeta2007UsesTheGridAndRefusesOutsideIt) {
  State().GpsShift = GpsShiftMethod::kBeta2007;
  dialog->Display();
  EXPECT_TRUE(Marked(kIdBeta2007));
  Type(kIdHoehe, "0");
  Click(kIdGpsGeografisch);
  ConvertDecimal("7", "50");
  EXPECT_NEAR(State().Breite, 50.00115705, 1e-8);  // BeTA2007, not 50.0011497
  EXPECT_NEAR(State().Laenge, 7.00076143, 1e-8);
  // The grid holds no heights: the Bessel height is the seven parameters' one, as above.
  EXPECT_NEAR(State().Hoehe, -48.956, 1e-3);
  EXPECT_EQ(Text(kIdHoehe), "-49");
  EXPECT_TRUE(ui.boxes.empty());

  const CoordinateState before = State();
  const std::string ostwert = Text(kIdOstwert);
  Click(kIdGpsGeografisch);
  ConvertDecimal("10.75", "59.91");  // Oslo
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, kErrorCaption);
  EXPECT_EQ(ui.boxes[0].text,
            "Die Position liegt au\337erhalb des BeTA2007-Gitters!\n\r"
            "Ohne BeTA2007 rechnet das Programm mit den sieben Parametern.");
  EXPECT_EQ(State().Laenge, before.Laenge);
  EXPECT_EQ(State().Ostwert, before.Ostwert);
  EXPECT_EQ(Text(kIdUtmZone), "UTM-Zone 32 U");
  EXPECT_EQ(Text(kIdOstwert), ostwert);
  EXPECT_EQ(Text(kIdLaengeDezimal), "10.75");  // as typed
}

// Frankfurt, typed as the README types it: the frame shows vermatik-convert's
// `-f geo -t utm` and `-t mgrs` of the same position, with either shift.
TEST_F(MainDialogTest, EveryConversionFillsTheUtmFrame) {
  const auto typeFrankfurt = [this] {
    Type(kIdLaengeGrad, "8");
    Type(kIdLaengeMinuten, "40");
    Type(kIdLaengeSekunden, "56.2");
    Type(kIdBreiteGrad, "50");
    Type(kIdBreiteMinuten, "6");
    Type(kIdBreiteSekunden, "40.5");
    Type(kIdHoehe, "112");
    Click(kIdVonGradMinSek);
  };
  typeFrankfurt();
  EXPECT_EQ(Text(kIdUtmZoneFeld), "32");
  EXPECT_EQ(Text(kIdOstwert), "477210.597");
  EXPECT_EQ(Text(kIdNordwert), "5550919.887");
  EXPECT_EQ(Text(kIdMgrs), "32UMA7721050919");
  EXPECT_TRUE(Edit(kIdMgrs)->isReadOnly());
  // The Gauss-Krueger and cartesian forms as shown, to the metre: the converter's
  // `-f gk` of 3477276 5552701 112 and `-f xyz` of 4050989 618606 4870324.
  Click(kIdVonGaussKrueger);
  EXPECT_EQ(Text(kIdOstwert), "477210.532");
  EXPECT_EQ(Text(kIdNordwert), "5550920.053");
  EXPECT_EQ(Text(kIdMgrs), "32UMA7721050920");
  typeFrankfurt();
  Click(kIdVonKartesisch);
  EXPECT_EQ(Text(kIdOstwert), "477210.470");
  EXPECT_EQ(Text(kIdNordwert), "5550920.062");

  Click(kIdBeta2007);
  typeFrankfurt();
  EXPECT_EQ(Text(kIdOstwert), "477210.267");
  EXPECT_EQ(Text(kIdNordwert), "5550919.573");
  EXPECT_TRUE(ui.boxes.empty());
}

// Typing UTM and pressing its button fills every other field as the Gauss-Krueger button
// does: the zone in its field, with its band, or in the easting's millions.
TEST_F(MainDialogTest, UtmButtonFillsEveryOtherField) {
  const struct {
    const char* zone;
    const char* ostwert;
  } kForms[] = {{"32", "477210.597"},  {"32U", "477210.597"}, {" 32 u ", "477210.597"},
                {"32n", "477210.597"}, {"", "32477210.597"},  {"32", "32477210,597"}};
  for (const auto& form : kForms) {
    SCOPED_TRACE(std::string(form.zone) + " " + form.ostwert);
    Type(kIdUtmZoneFeld, form.zone);
    Type(kIdOstwert, form.ostwert);
    Type(kIdNordwert, "5550919.887");
    Type(kIdHoehe, "112");
    Click(kIdGpsGeografisch);  // no part in UTM input
    Click(kIdVonUtm);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(Text(kIdLaengeGrad), "8");
    EXPECT_EQ(Text(kIdLaengeMinuten), "40");
    EXPECT_EQ(Text(kIdLaengeSekunden), "56.2");
    EXPECT_EQ(Text(kIdBreiteDezimal), "50.11125");
    EXPECT_EQ(Text(kIdRechtswert), "3477.276");
    EXPECT_EQ(Text(kIdHochwert), "5552.701");
    EXPECT_EQ(Text(kIdUtmZone), "UTM-Zone 32 U");
    EXPECT_EQ(Text(kIdX), "4050.989");
    EXPECT_EQ(Text(kIdZ), "4870.324");
    EXPECT_EQ(Text(kIdHoehe), "112");  // the user's height, as typed
    EXPECT_EQ(Text(kIdUtmZoneFeld), "32");
    EXPECT_EQ(Text(kIdOstwert), "477210.597");
    EXPECT_EQ(Text(kIdMgrs), "32UMA7721050919");
    EXPECT_FALSE(Marked(kIdGpsGeografisch));
  }
  // South of the equator the zone says so; the hemisphere switches show the south.
  Type(kIdUtmZoneFeld, "34s");
  Type(kIdOstwert, "259583.222");
  Type(kIdNordwert, "6245888.046");
  Click(kIdVonUtm);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(Marked(kIdSued));
  EXPECT_EQ(Text(kIdUtmZoneFeld), "34s");
  EXPECT_EQ(Text(kIdNordwert), "6245888.046");
  EXPECT_EQ(Text(kIdMgrs).substr(0, 5), "34HBH");
}

// Bad UTM input gets a box in the program's words and the focus, and changes nothing.
TEST_F(MainDialogTest, BadUtmInputIsRefusedAndChangesNothing) {
  const std::string zoneText =
      "Die UTM-Zone bitte als Zahl von 1 bis 60 eingeben,\n\r"
      "s f\xFCr den S\374den (z. B. 32, 32U oder 34s)!";
  const struct {
    const char* zone;
    const char* ostwert;
    const char* nordwert;
    int focus;
    std::string text;
  } kCases[] = {
      {"61", "477210.597", "5550919.887", kIdUtmZoneFeld, zoneText},
      {"32S", "477210.597", "5550919.887", kIdUtmZoneFeld, zoneText},  // band S or south?
      {"32 I", "477210.597", "5550919.887", kIdUtmZoneFeld, zoneText},
      {"", "477210.597", "5550919.887", kIdUtmZoneFeld, zoneText},  // no zone anywhere
      {"33", "32477210.597", "5550919.887", kIdUtmZoneFeld, zoneText},
      {"32T", "477210.597", "5550919.887", kIdUtmZoneFeld,
       "Die Position liegt nicht im Breitenband der UTM-Zone!"},
      {"32", "-5", "5550919.887", kIdOstwert,
       "UTM-Koordinaten bitte in m eingeben!\n\rDer Ostwert mu\xDF zwischen 0 und 1000000 m "
       "liegen."},
      {"32", "477210.597", "55509198.87", kIdNordwert,
       "UTM-Koordinaten bitte in m eingeben!\n\rDer Nordwert mu\xDF zwischen 0 und 10000000 m "
       "liegen."},
      {"32", "477,210.597", "5550919.887", kIdOstwert, std::string(kBadNumber)},
  };
  ConvertDecimal("7", "50");
  const CoordinateState before = State();
  const std::string ostwert = Text(kIdOstwert);
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.ostwert + " " + c.nordwert);
    Type(kIdUtmZoneFeld, c.zone);
    Type(kIdOstwert, c.ostwert);
    Type(kIdNordwert, c.nordwert);
    ui.boxes.clear();
    Click(kIdVonUtm);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, kErrorCaption);
    EXPECT_EQ(ui.boxes[0].text, c.text);
    EXPECT_EQ(dialog->focusWidget(), Edit(c.focus));
    EXPECT_EQ(State().Laenge, before.Laenge);
    EXPECT_EQ(State().Ostwert, before.Ostwert);
    EXPECT_EQ(Text(kIdLaengeDezimal), "7.00000");
  }
}

// GpsGrid in Vermatik.ini names the NTv2 file the switch "BeTA2007" shifts through, in place of
// BETA2007.gsb: GPS input goes through its inverse, Gauss-Krueger input to the frame through
// its forward shift (a small grid the test writes, whose seconds are none of BeTA2007's).
TEST_F(MainDialogTest, GpsGridNamesTheGridTheSwitchShiftsThrough) {
  WriteBytes("land.gsb", SmallNtv2Grid(false));
  std::string error;
  const std::unique_ptr<Beta2007Grid> land = Beta2007Grid::OpenFile("land.gsb", error);
  ASSERT_NE(land, nullptr) << error;
  const std::unique_ptr<Beta2007Grid> beta2007 = Beta2007Grid::Open(error);
  ASSERT_NE(beta2007, nullptr) << error;
  State().GpsShift = GpsShiftMethod::kBeta2007;
  State().GpsGrid = "land.gsb";
  dialog->Display();
  EXPECT_TRUE(Marked(kIdBeta2007));

  const GeoDegrees gps{LatitudeDegrees(51.0), LongitudeDegrees(8.5), 0.0};
  Click(kIdGpsGeografisch);
  ConvertDecimal("8.5", "51");
  EXPECT_TRUE(ui.boxes.empty());
  const std::optional<GeoDegrees> dhdn = land->ToDhdn(gps);
  ASSERT_TRUE(dhdn.has_value());
  EXPECT_NEAR(State().Breite, dhdn->lat.value, 1e-12);
  EXPECT_NEAR(State().Laenge, dhdn->lon.value, 1e-12);
  EXPECT_GT(std::fabs(State().Breite - beta2007->ToDhdn(gps)->lat.value), 1e-4);

  Type(kIdRechtswert, "3500");
  Type(kIdHochwert, "5600");
  Click(kIdVonGaussKrueger);
  ASSERT_TRUE(ui.boxes.empty());
  const std::optional<GeoDegrees> etrs89 =
      land->ToEtrs89({LatitudeDegrees(State().Breite), LongitudeDegrees(State().Laenge), 0.0});
  ASSERT_TRUE(etrs89.has_value());
  EXPECT_NEAR(State().Etrs89.lat.value, etrs89->lat.value, 1e-12);
  EXPECT_NEAR(State().Etrs89.lon.value, etrs89->lon.value, 1e-12);
}

// The boxes name the file as GpsGrid names it, its control characters escaped: outside the
// grid (a position BeTA2007 covers), and a grid that is missing, no NTv2 file or a directory.
// Nothing is converted. With the seven parameters the file plays no part.
TEST_F(MainDialogTest, GpsGridBoxesNameTheFile) {
  WriteBytes("Land.gsb", SmallNtv2Grid(true));
  WriteBytes("text.gsb", "51 8.5\r\n");
  std::filesystem::create_directory("grids");
  const std::string outside(kOutsideNamedGridStart);
  const std::string outsideEnd(kOutsideNamedGridEnd);
  const std::string missing(kNoNamedGridStart);
  const std::string missingEnd(kNoNamedGridEnd);
  const struct {
    const char* grid;
    std::string box;
  } cases[] = {
      {"LAND.GSB", outside + "LAND.GSB" + outsideEnd},  // found as other files, by letter case
      {"gone\x1B[2J.gsb", missing + "gone\\x1B[2J.gsb" + missingEnd},
      {"text.gsb", missing + "text.gsb" + missingEnd},
      {"grids", missing + "grids" + missingEnd},
  };
  EXPECT_EQ(cases[0].box,
            "Die Position liegt au\337erhalb des Gitters\n\rLAND.GSB!\n\r"
            "Ohne BeTA2007 rechnet das Programm mit den sieben Parametern.");
  EXPECT_EQ(cases[2].box,
            "Das Gitter (GpsGrid in Vermatik.ini)\n\rtext.gsb\n\r"
            "ist nicht zu finden oder nicht zu lesen!");
  State().GpsShift = GpsShiftMethod::kBeta2007;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grid);
    State().GpsGrid = c.grid;
    ui.boxes.clear();
    ConvertDecimal("12", "50.5");  // Bessel degrees: the frame goes through the grid
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, kErrorCaption);
    EXPECT_EQ(ui.boxes[0].text, c.box);
    EXPECT_FALSE(State().Gueltig);
  }

  State().GpsShift = GpsShiftMethod::kHelmert;
  State().GpsGrid = "gone.gsb";
  ui.boxes.clear();
  ConvertDecimal("12", "50.5");
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(State().Gueltig);
}

// The switch "BeTA2007" sets GpsShift for the run and in Vermatik.ini, every other line of which
// stays; with it on, a typed UTM position outside the grid is refused.
TEST_F(MainDialogTest, Beta2007SwitchIsStoredAsGpsShift) {
  WriteBytes("Vermatik.ini", "[Vermatik]\r\nGeoFile=Punkte.txt\r\n");
  EXPECT_FALSE(Marked(kIdBeta2007));
  Click(kIdBeta2007);
  EXPECT_TRUE(Marked(kIdBeta2007));
  EXPECT_EQ(State().GpsShift, GpsShiftMethod::kBeta2007);
  EXPECT_EQ(ReadBytes("Vermatik.ini"), "[Vermatik]\r\nGeoFile=Punkte.txt\r\nGpsShift=BETA2007\r\n");

  ConvertDecimal("7", "50");
  const CoordinateState before = State();
  Type(kIdUtmZoneFeld, "32");
  Type(kIdOstwert, "597868.381");  // Oslo
  Type(kIdNordwert, "6642681.510");
  Click(kIdVonUtm);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text.rfind("Die Position liegt au\337erhalb des BeTA2007-Gitters!", 0), 0u);
  EXPECT_EQ(State().Laenge, before.Laenge);
  EXPECT_EQ(Text(kIdLaengeDezimal), "7.00000");

  Click(kIdBeta2007);
  EXPECT_FALSE(Marked(kIdBeta2007));
  EXPECT_EQ(State().GpsShift, GpsShiftMethod::kHelmert);
  EXPECT_EQ(ReadBytes("Vermatik.ini"), "[Vermatik]\r\nGeoFile=Punkte.txt\r\nGpsShift=Helmert\r\n");
  Click(kIdVonUtm);  // the seven parameters reach Oslo
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(Text(kIdUtmZone), "UTM-Zone 32 V");
}

// A profile that cannot be written (no write bit: never written, not even by root) keeps its
// text; the run goes on with the choice, and a box says the next start will not have it.
TEST_F(MainDialogTest, Beta2007SwitchThatCannotBeStoredSaysSo) {
  WriteBytes("Vermatik.ini", "[Vermatik]\r\nGpsShift=Helmert\r\n");
  std::filesystem::permissions("Vermatik.ini", std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
  Click(kIdBeta2007);
  EXPECT_TRUE(Marked(kIdBeta2007));
  EXPECT_EQ(State().GpsShift, GpsShiftMethod::kBeta2007);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].caption, kErrorCaption);
  EXPECT_EQ(ui.boxes[0].text, kGpsShiftNotStored);
  EXPECT_EQ(ReadBytes("Vermatik.ini"), "[Vermatik]\r\nGpsShift=Helmert\r\n");
}

// The frame's controls come after the original form's in the tab order; those keep their order.
TEST_F(MainDialogTest, FrameComesLastInTheTabOrder) {
  const std::vector<int> order{kIdGpsKartesisch, kIdUtmZoneFeld, kIdOstwert, kIdNordwert,
                               kIdVonUtm,        kIdBeta2007,    kIdMgrs,    kIdLaengeGrad};
  ExpectTabOrder(*dialog, order);
}

TEST_F(MainDialogTest, GaussKruegerInputShowsAllForms) {
  // The fields take km while State() holds metres: 2571.686387 becomes 2571686.387. The leading 2
  // names the strip around 6 degrees east, and 71.686 km beyond its 500 km offset is the distance
  // to 7 degrees at this latitude.
  Type(kIdRechtswert, "2571.686387");
  Type(kIdHochwert, "5540.758788");
  Type(kIdHoehe, "100");
  Click(kIdGpsGeografisch);  // no part in grid input
  Click(kIdVonGaussKrueger);
  EXPECT_NEAR(State().Breite, 50.0, 1e-7);
  EXPECT_NEAR(State().Laenge, 7.0, 2e-7);
  EXPECT_DOUBLE_EQ(State().Rechtswert, 2571686.387);
  EXPECT_DOUBLE_EQ(State().Hoehe, 100.0);
  EXPECT_EQ(Text(kIdLaengeGrad), "7");
  EXPECT_EQ(Text(kIdBreiteGrad), "50");
  EXPECT_EQ(Text(kIdRechtswert), "2571.686");
  EXPECT_EQ(Text(kIdHochwert), "5540.759");
  EXPECT_EQ(Text(kIdUtmZone), "UTM-Zone 32 U");
  EXPECT_EQ(Text(kIdHoehe), "100");
  // The mark is cleared although it had no influence on the result.
  EXPECT_FALSE(Marked(kIdGpsGeografisch));
}

TEST_F(MainDialogTest, GaussKruegerClearsNachbarstreifenAlsoWhenRefused) {
  // The first round converts, the second is refused for its empty Rechtswert. The single box
  // counted after the loop belongs to the second.
  for (const char* rechtswert : {"2571.686387", ""}) {
    SCOPED_TRACE(rechtswert);
    Click(kIdNachbarstreifen);
    // A click toggles, so this also proves that the round before left the switch unmarked.
    ASSERT_TRUE(Marked(kIdNachbarstreifen));
    Type(kIdRechtswert, rechtswert);
    Type(kIdHochwert, "5540.758788");
    Click(kIdVonGaussKrueger);
    EXPECT_FALSE(Marked(kIdNachbarstreifen));
  }
  EXPECT_EQ(ui.boxes.size(), 1u);
}

// Geocentric coordinates as typed, in km, with the expected latitude and longitude in degrees and
// the height in metres. The gps flag says whether the cartesian GPS switch is pressed first.
struct CartesianCase {
  bool gps;
  const char* x;
  const char* y;
  const char* z;
  double lat, lon, height;
};

// PROJ's cart to the millimetre: on Bessel's axes for 50 N 7 E and 33 S 151 E, on WGS84 for
// the GPS one, whose Bessel position is PROJ's pipeline through the seven parameters
// (main_conversions_test).
TEST_F(MainDialogTest, CartesianInputWithAndWithoutGps) {
  const CartesianCase cases[] = {
      {false, "4076.747720", "500.561679", "4862.294250", 50.0, 7.0, 0.0},
      {true, "4077.244695", "500.622700", "4862.789038", 50.0011497, 7.0007524, -48.956},
      {false, "-4682.579353", "2595.596119", "-3453.622734", -33.0, 151.0, 10.0},
  };
  for (const CartesianCase& c : cases) {
    SCOPED_TRACE(c.x);
    // One click is enough to mark the switch, as each conversion leaves it cleared; rows without
    // GPS need no click.
    if (c.gps) Click(kIdGpsKartesisch);
    Type(kIdHoehe, "999");  // not read: the height comes out of the conversion
    Type(kIdX, c.x);
    Type(kIdY, c.y);
    Type(kIdZ, c.z);
    Click(kIdVonKartesisch);
    EXPECT_NEAR(State().Breite, c.lat, 1e-7);
    EXPECT_NEAR(State().Laenge, c.lon, 1e-7);
    EXPECT_NEAR(State().Hoehe, c.height, 1e-3);
    EXPECT_FALSE(Marked(kIdGpsKartesisch));
    EXPECT_EQ(Marked(kIdSued), c.lat < 0);
  }
  EXPECT_EQ(Text(kIdHoehe), "10");
}

TEST_F(MainDialogTest, CartesianInputProjectsIntoTheGrid) {
  Type(kIdX, "4076.747720");
  Type(kIdY, "500.561679");
  Type(kIdZ, "4862.294250");
  Click(kIdVonKartesisch);
  EXPECT_EQ(Text(kIdRechtswert), "2571.686");
  EXPECT_EQ(Text(kIdHochwert), "5540.759");
  EXPECT_EQ(Text(kIdX), "4076.748");
  // The second conversion reads X, Y and Z as the first one has redisplayed them, rounded to the
  // millimetre, which is harmless for the leading digit compared here.
  Click(kIdNachbarstreifen);
  Click(kIdVonKartesisch);
  EXPECT_EQ(Text(kIdRechtswert).substr(0, 1), "3");  // the strip east of 7 degrees
  // After cartesian input this mark stays, whereas a Gauss-Krüger input clears it.
  EXPECT_TRUE(Marked(kIdNachbarstreifen));
}

TEST_F(MainDialogTest, TwoBadDegreeFieldsGiveOneBeepTwoBoxesAndFocusInTheLast) {
  Type(kIdLaengeGrad, "abc");
  Type(kIdLaengeMinuten, "30");
  // An empty degree field is an error, although empty minutes or seconds count as 0.
  Type(kIdBreiteGrad, "");
  Click(kIdVonGradMinSek);
  EXPECT_EQ(ui.beeps, 1);
  // Both axes are examined before the command gives up, so each bad field gets its own box; the
  // latitude comes second and keeps the focus.
  ASSERT_EQ(ui.boxes.size(), 2u);
  EXPECT_EQ(ui.boxes[1].text, kBadNumber);
  EXPECT_EQ(ui.boxes[1].caption, kErrorCaption);
  // The dialog's own focus widget is asked, which does not depend on the window being the active
  // one.
  EXPECT_EQ(dialog->focusWidget(), Edit(kIdBreiteGrad));
  EXPECT_FALSE(State().Gueltig);
  EXPECT_EQ(Text(kIdLaengeMinuten), "30");
  EXPECT_EQ(Text(kIdLaengeDezimal), "");
}

TEST_F(MainDialogTest, RefusedCommandsChangeNothing) {
  ConvertDecimal("7", "50");
  // A copy, since State() gives access to the live values that the clicks below might change.
  const CoordinateState before = State();
  const std::string shown = Text(kIdX);
  for (int button : {kIdVonGradMinSek, kIdVonDezimal, kIdVonGaussKrueger, kIdVonKartesisch}) {
    // Spoils the first field of all four forms before each click, so whichever button is pressed
    // finds a bad number in its own form. The other fields keep good numbers from the conversion
    // above, which makes it one beep per button.
    for (int id : {kIdLaengeGrad, kIdLaengeDezimal, kIdRechtswert, kIdX}) Type(id, "x");
    Click(button);
    EXPECT_EQ(State().Laenge, before.Laenge) << button;
    EXPECT_EQ(State().X, before.X) << button;
    // The typed x would have been overwritten if the refused command had refreshed the fields.
    EXPECT_EQ(Text(kIdX), "x") << button;
  }
  EXPECT_EQ(ui.beeps, 4);
}

// The clicks are made in order, starting with Ost and Nord marked and the other switches off. The
// set names every mark expected afterwards, so a switch missing from it must be off.
struct SwitchCase {
  std::vector<int> clicks;
  std::set<int> marked;
};

TEST_F(MainDialogTest, SwitchCommandsSetOnlyTheMarks) {
  const SwitchCase cases[] = {
      {{kIdWest, kIdOst}, {kIdOst, kIdNord}},
      {{kIdOst, kIdOst}, {kIdOst, kIdNord}},
      {{kIdWest, kIdWest}, {kIdWest, kIdNord}},
      {{kIdSued}, {kIdOst, kIdSued}},
      {{kIdSued, kIdNord}, {kIdOst, kIdNord}},
      {{kIdGpsGeografisch}, {kIdOst, kIdNord, kIdGpsGeografisch}},
      {{kIdGpsGeografisch, kIdGpsGeografisch}, {kIdOst, kIdNord}},
      {{kIdGpsKartesisch, kIdNachbarstreifen},
       {kIdOst, kIdNord, kIdGpsKartesisch, kIdNachbarstreifen}},
  };
  for (const SwitchCase& c : cases) {
    dialog->Display();  // back to Ost and Nord, as nothing was converted
    for (int id : {kIdGpsGeografisch, kIdGpsKartesisch, kIdNachbarstreifen}) {
      // Clicks only what is marked, because a click on an unmarked switch would turn it on.
      if (Marked(id)) Click(id);
    }
    for (int id : c.clicks) Click(id);
    for (int id : kSwitches) {
      EXPECT_EQ(Marked(id), c.marked.count(id) == 1)
          << "switch " << id << ", first click " << c.clicks.front();
    }
  }
  // No sequence of switch clicks has started a conversion or filled a field.
  EXPECT_FALSE(State().Gueltig);
  EXPECT_EQ(Text(kIdLaengeDezimal), "");
}

TEST_F(MainDialogTest, HilfeOpensTheIndexAndKeepsTheWindow) {
  Click(kIdHilfe);
  // The name is in lower case here and capitalised in the quit request; HelpDocumentPath leads
  // both to the same document.
  EXPECT_EQ(help.shown, std::vector<std::string>{"vermatik.hlp"});
  EXPECT_EQ(help.lastOwner, dialog.get());
  EXPECT_TRUE(help.quits.empty());
  EXPECT_TRUE(dialog->isVisible());
}

// One way to close: the action, the answer the help recorder gives, whether the window goes away
// and how often help was asked to quit. The action is a plain function pointer, so its lambdas
// capture nothing and get the fixture as a parameter.
struct CloseCase {
  const char* name;
  void (*action)(MainDialogTest&);
  bool quitAnswer;
  bool closes;
  std::size_t quitRequests;
};

TEST_F(MainDialogTest, EveryWayOfClosing) {
  // Closing the window, Enter and Esc ask the help system first and are stopped by a refusal. Ende
  // and the end of the program from the extended dialog close without asking, which their rows
  // show by closing although the answer would be false.
  const CloseCase cases[] = {
      {"Ende", [](MainDialogTest& t) { t.Click(kIdEnde); }, false, true, 0},
      {"window close", [](MainDialogTest& t) { t.dialog->close(); }, true, true, 1},
      {"window close refused", [](MainDialogTest& t) { t.dialog->close(); }, false, false, 1},
      {"Enter in a field", [](MainDialogTest& t) { t.PressKey(kIdLaengeGrad, Qt::Key_Return); },
       true, true, 1},
      {"Enter refused", [](MainDialogTest& t) { t.PressKey(kIdHoehe, Qt::Key_Enter); }, false,
       false, 1},
      {"Esc", [](MainDialogTest& t) { t.PressKey(kIdX, Qt::Key_Escape); }, true, true, 1},
      {"Esc refused", [](MainDialogTest& t) { t.PressKey(kIdX, Qt::Key_Escape); }, false, false, 1},
      {"extended dialog ends the program",
       [](MainDialogTest& t) {
         // The hook's result decides what the main window does: this value ends the program,
         // kIdCancel in the next row leaves the window open.
         t.dialog->openExtended = [](MainDialog&) { return kEndProgramResult; };
         t.Click(kIdErweitert);
       },
       false, true, 0},
      {"extended dialog closed",
       [](MainDialogTest& t) {
         t.dialog->openExtended = [](MainDialog&) { return kIdCancel; };
         t.Click(kIdErweitert);
       },
       false, false, 0},
      {"Erweitert without an extended dialog", [](MainDialogTest& t) { t.Click(kIdErweitert); },
       false, false, 0},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a new window, as the one before may be closed or may still carry an
    // openExtended hook; the last row relies on none being set.
    dialog = std::make_unique<MainDialog>("");
    dialog->show();
    help.quits.clear();
    help.quitAnswer = c.quitAnswer;
    int finished = 0;  // the program's event loop ends on this signal
    QObject::connect(dialog.get(), &QDialog::finished, [&finished] { ++finished; });
    c.action(*this);
    EXPECT_EQ(dialog->isVisible(), !c.closes);
    // Counting the signal shows more than the visibility does: a close must announce itself
    // exactly once and a refused one not at all.
    EXPECT_EQ(finished, c.closes ? 1 : 0);
    EXPECT_EQ(help.quits.size(), c.quitRequests);
    if (c.quitRequests > 0) {
      EXPECT_EQ(help.quits.front(), "Vermatik.hlp");
    }
  }
}

TEST_F(MainDialogTest, EnterOnAFocusedButtonPressesIt) {
  Type(kIdLaengeDezimal, "7");
  Type(kIdBreiteDezimal, "50");
  // With the focus on a button, Enter converts; in an edit field the same key asks to close the
  // window.
  Button(kIdVonDezimal)->setFocus();
  QTest::keyClick(Button(kIdVonDezimal), Qt::Key_Return);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(help.quits.empty());
  EXPECT_TRUE(State().Gueltig);
  EXPECT_EQ(Text(kIdUtmZone), "UTM-Zone 32 U");
}

// Field entries that the given button must refuse, typed over what the fields already hold.
struct RangeCase {
  int button;
  std::vector<std::pair<int, const char*>> typed;
  int focus;          // the field the refusal puts the focus in
  const char* start;  // how the box's text begins
};

// Every edit field of the window, to see that a refusal leaves each as it was.
constexpr int kEdits[] = {kIdLaengeGrad,
                          kIdLaengeMinuten,
                          kIdLaengeSekunden,
                          kIdLaengeDezimal,
                          kIdBreiteGrad,
                          kIdBreiteMinuten,
                          kIdBreiteSekunden,
                          kIdBreiteDezimal,
                          kIdRechtswert,
                          kIdHochwert,
                          kIdX,
                          kIdY,
                          kIdZ,
                          kIdHoehe};

// Values no conversion can serve (metres in km fields, beyond the poles, far out in space) get
// one beep and one box in the program's style, the focus in the field, and change nothing.
TEST_F(MainDialogTest, ValuesOutOfRangeAreRefusedAndChangeNothing) {
  // Some rows are refused only for the sum or the order: 89 degrees and 120 minutes make 91, and
  // the box points to the degrees. Seconds of 1e999 overflow and spoil the longitude. When both
  // grid values are in metres, only the first is reported. The last row is the centre of the
  // ellipsoid, which has no latitude or longitude.
  const RangeCase cases[] = {
      {kIdVonGaussKrueger,
       {{kIdRechtswert, "3477276"}, {kIdHochwert, "5552701"}},
       kIdRechtswert,
       "Gauss-Kr\xFCger-Koordinaten bitte in km eingeben!"},
      {kIdVonGaussKrueger,
       {{kIdRechtswert, "3477.276"}, {kIdHochwert, "5552701"}},
       kIdHochwert,
       "Gauss-Kr\xFCger-Koordinaten bitte in km eingeben!"},
      {kIdVonDezimal,
       {{kIdLaengeDezimal, "7"}, {kIdBreiteDezimal, "95"}},
       kIdBreiteDezimal,
       "Die Breite"},
      {kIdVonDezimal,
       {{kIdLaengeDezimal, "1e300"}, {kIdBreiteDezimal, "50"}},
       kIdLaengeDezimal,
       "Die L\xE4nge"},
      {kIdVonGradMinSek,
       {{kIdLaengeGrad, "7"}, {kIdBreiteGrad, "89"}, {kIdBreiteMinuten, "120"}},
       kIdBreiteGrad,
       "Die Breite"},
      {kIdVonGradMinSek,
       {{kIdLaengeGrad, "7"}, {kIdLaengeSekunden, "1e999"}, {kIdBreiteGrad, "50"}},
       kIdLaengeGrad,
       "Die L\xE4nge"},
      {kIdVonDezimal,
       {{kIdLaengeDezimal, "7"}, {kIdBreiteDezimal, "50"}, {kIdHoehe, "1e300"}},
       kIdHoehe,
       "Die H\xF6he"},
      {kIdVonKartesisch, {{kIdX, "1e308"}, {kIdY, "0"}, {kIdZ, "0"}}, kIdX, "Kartesische"},
      {kIdVonKartesisch, {{kIdX, "4076"}, {kIdY, "500"}, {kIdZ, "4862294"}}, kIdZ, "Kartesische"},
      {kIdVonKartesisch, {{kIdX, "0"}, {kIdY, "0"}, {kIdZ, "0"}}, kIdX, "Der Punkt"},
  };
  // A good conversion first, so that there are numbers in State() and in the fields which a
  // refusal could damage.
  ConvertDecimal("7", "50");
  ASSERT_TRUE(ui.boxes.empty());
  const CoordinateState before = State();
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.typed.front().second);
    for (const auto& [id, text] : c.typed) Type(id, text);
    // Taken after typing, so the comparison below also covers the refused text itself, which must
    // stay as the user wrote it.
    std::vector<std::string> fields;
    for (int id : kEdits) fields.push_back(Text(id));
    const std::string utm = Text(kIdUtmZone);
    ui.beeps = 0;
    ui.boxes.clear();
    Click(c.button);
    EXPECT_EQ(ui.beeps, 1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, kErrorCaption);
    EXPECT_EQ(ui.boxes[0].icon, MessageIcon::kStop);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(ui.boxes[0].text.rfind(c.start, 0), 0u) << ui.boxes[0].text;
    EXPECT_EQ(dialog->focusWidget(), Edit(c.focus));
    // The whole text of the refused field is selected, so the next key typed replaces it.
    EXPECT_EQ(Edit(c.focus)->selectedText(), Edit(c.focus)->text());
    std::vector<std::string> after;
    for (int id : kEdits) after.push_back(Text(id));
    EXPECT_EQ(after, fields);
    EXPECT_EQ(Text(kIdUtmZone), utm);
    EXPECT_EQ(State().Laenge, before.Laenge);
    EXPECT_EQ(State().Breite, before.Breite);
    EXPECT_EQ(State().Hoehe, before.Hoehe);
    EXPECT_EQ(State().X, before.X);
    EXPECT_EQ(State().Rechtswert, before.Rechtswert);
    EXPECT_EQ(State().Hochwert, before.Hochwert);
    // Empties what this row typed, so that the next refusal comes from its own entries.
    for (const auto& [id, text] : c.typed) Type(id, "");
    Type(kIdHoehe, "0");
  }
}

// The edges themselves convert, and every field shows a number.
TEST_F(MainDialogTest, ValuesOnTheEdgesOfTheRangesConvert) {
  Click(kIdGpsGeografisch);
  ConvertDecimal("360", "90");
  Click(kIdSued);
  // South is pressed, so the typed 90 means the South Pole.
  ConvertDecimal("-360", "90");
  // In km, -120500 is -121 * 1000 + 500: strip -121 with the plain 500 km offset, hence no
  // distance from the meridian.
  Type(kIdRechtswert, "-120500");  // on the central meridian: the pole stays within reach
  Type(kIdHochwert, "-10000");
  Click(kIdVonGaussKrueger);
  EXPECT_TRUE(ui.boxes.empty());
  for (int id : kEdits) {
    const std::string text = Text(id);
    // Printed infinities and NaN contain at least one of these letters in either case, while the e
    // of an exponent is let through.
    EXPECT_EQ(text.find_first_of("aINn"), std::string::npos) << id << " " << text;
  }
}

TEST(HelpServiceTest, DocumentLivesBesideTheProgram) {
  // The application object must exist before its directory can be asked for.
  OffscreenApplication();
  const std::string beside = QCoreApplication::applicationDirPath().toStdString() +
                             "/vermatik.html";
  EXPECT_EQ(HelpDocumentPath("Vermatik.hlp"), beside);
  EXPECT_EQ(HelpDocumentPath("vermatik.hlp"), beside);
  EXPECT_TRUE(DesktopHelpService().Quit(nullptr, "Vermatik.hlp"));
}

// "Hilfe!" where the desktop has no viewer for the document (at once, or only after the
// viewer's start, as xdg-open finds out), or the document is missing: a box says so and names
// the document's path; with a viewer nothing is shown.
TEST(HelpServiceTest, ADocumentThatCannotBeShownGivesABoxWithItsPath) {
  OffscreenApplication();
  // The service looks for probe.hlp under this name beside the program, so the test has to create
  // the file there and remove it afterwards.
  const std::string document = QCoreApplication::applicationDirPath().toStdString() + "/probe.html";
  { std::ofstream(document) << "<html></html>"; }
  // The ways an opener can end: success, a refusal at once through the return value false, or a
  // start that succeeds and reports its failure through the callback.
  enum class Viewer { kShows, kMissing, kFailsLater };
  std::vector<QUrl> opened;
  for (const Viewer viewer : {Viewer::kShows, Viewer::kMissing, Viewer::kFailsLater}) {
    // Declared before the service because the opener refers to it, and new in each round so that
    // boxes are counted per viewer.
    RecordingMessageUi ui;
    DesktopHelpService help([&](const QUrl& url, const std::function<void()>& failedLater) {
      opened.push_back(url);
      if (viewer == Viewer::kFailsLater) {
        EXPECT_TRUE(ui.boxes.empty());  // nothing yet: the viewer has only been started
        failedLater();
      }
      return viewer != Viewer::kMissing;
    });
    help.ShowIndex(nullptr, "probe.hlp");
    if (viewer == Viewer::kShows) {
      EXPECT_TRUE(ui.boxes.empty());
    } else {
      // One box for either failure. In the late case the opener calls back and still returns true,
      // which must not lead to a second box.
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].caption, kErrorCaption);
      EXPECT_EQ(ui.boxes[0].icon, MessageIcon::kStop);
      EXPECT_NE(ui.boxes[0].text.find("kein Programm zum Anzeigen"), std::string::npos);
      EXPECT_NE(ui.boxes[0].text.find(document), std::string::npos) << ui.boxes[0].text;
    }
  }
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(document)));
  // The document has to be gone for the last part, where the opener would claim success and the
  // box must come from the service noticing the missing file.
  std::remove(document.c_str());

  RecordingMessageUi ui;
  DesktopHelpService([](const QUrl&, const std::function<void()>&) {
    return true;
  }).ShowIndex(nullptr, "probe.hlp");
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Hilfedatei\r\n" + document + "\r\nnicht gefunden!");
}

// The desktop's own opener, xdg-open (here a stand-in on the PATH), gets the document; when it
// ends with a failure (xdg-utils installed, but no browser) the box comes from its status,
// later, through the event loop, and the program never waits for the viewer.
class HelpViewerTest : public ScratchDirTest {};

TEST_F(HelpViewerTest, XdgOpenFindingNoViewerGivesTheBox) {
  OffscreenApplication();
  // Copied into a string at once, as the pointer from getenv may not survive the setenv below.
  const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir_ + ":" + oldPath).c_str(), 1);
  const std::string document = dir_ + "/probe.html";
  WriteBytes(document, "<html></html>");
  for (const int status : {0, 3}) {
    // One output file per status, so the second round cannot pass on what the first one wrote.
    const std::string opened = dir_ + "/opened-" + std::to_string(status);
    // The script is written by a relative name into the current directory, which now leads the
    // PATH. It stores its first argument and ends with the wanted status.
    WriteBytes("xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened + "'\nexit " +
                               std::to_string(status) + "\n");
    // The search along the PATH takes only executable files.
    std::filesystem::permissions("xdg-open", std::filesystem::perms::owner_all);
    RecordingMessageUi ui;
    // Counts the socket notifiers owned by the application. One more than before means that a
    // started viewer is still being watched.
    const auto watchers = [] {
      return QCoreApplication::instance()->findChildren<QSocketNotifier*>().size();
    };
    const auto before = watchers();
    // True in both rounds: the return value tells that the viewer was started, and a bad status
    // comes later through the callback.
    EXPECT_TRUE(OpenInDesktopViewer(QUrl::fromLocalFile(QString::fromStdString(document)),
                                    [] { ShowError("no viewer"); }));
    // Bounded only so that a fault ends the test; the stand-in ends at once.
    for (int round = 0; round < 1000 && watchers() != before; ++round) {
      // Runs the event loop, through which the status arrives; 1000 rounds of 10 ms limit the wait
      // to about 10 seconds.
      QTest::qWait(10);
      // Carries out pending deleteLater calls, so a notifier given up in this round is gone before
      // the count is taken again.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(watchers(), before) << "xdg-open's status never arrived";
    // The opener receives a plain file path, not the file URL that was passed in.
    EXPECT_EQ(ReadBytes(opened), document);
    EXPECT_EQ(ui.boxes.size(), status == 0 ? 0u : 1u) << status;
  }
  ::setenv("PATH", oldPath.c_str(), 1);
}

// Every text shows whole in its control, in the form's font (the outer glyphs' side bearings
// are blank, so a text may reach 2 px into a button's margin).
TEST_F(MainDialogTest, TextsFitTheirControls) {
  constexpr int kBearingSlack = 2;
  for (QWidget* control : dialog->Controls().InOrder()) {
    QString text = ControlText(control);
    // The ampersand marks a keyboard shortcut and is not drawn, so it must not count towards the
    // width.
    text.remove(u'&');
    int room = control->width();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      // A button's text has less room than the widget, because frame or indicator take their part;
      // the style is asked for the rectangle that remains.
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      const bool push = qobject_cast<QPushButton*>(button) != nullptr;
      room = button->style()
                 ->subElementRect(
                     push ? QStyle::SE_PushButtonContents : QStyle::SE_RadioButtonContents, &option,
                     button)
                 .width() +
             (push ? kBearingSlack : 0);
    } else if (qobject_cast<QLineEdit*>(control) != nullptr) {
      // Edit fields scroll and their text changes, so there is nothing to fit.
      continue;
    }
    EXPECT_LE(control->fontMetrics().horizontalAdvance(text), room) << text.toStdString();
    if (qobject_cast<QLabel*>(control) != nullptr) {
      // Labels are also checked for height, since a label lower than its font would cut the
      // letters.
      EXPECT_GE(control->height(), control->fontMetrics().height()) << text.toStdString();
    }
  }
}

}  // namespace
}  // namespace vermatik
