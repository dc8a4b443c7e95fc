/*
 * Drives the extended settings dialog through its controls and checks what comes of it: field
 * texts, the shared state, files on disk, console output, message boxes and the dialog's result. A
 * test usually prepares the state and files first, then opens the dialog, types and clicks; the
 * order matters because the dialog fills its fields from the state when it is built. Most tests
 * show it without a modal loop, so a click has done its work when the next line runs. The tests of
 * OpenExtendedDialog itself block in a nested event loop and queue their clicks with timers
 * beforehand. State, console and working directory are shared by the process, so the fixture sets
 * them up anew for each test.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/erweitert_form.h"
#include "dialogs/extended_dialog.h"
#include "dialogs/location_broadcast.h"
#include "dialogs/main_dialog.h"
#include "files/console.h"
#include "files/profile.h"
#include "state/coordinate_state.h"
#include "tests/scratch_dir.h"
#include "tests/support/offscreen_app.h"
#include "tests/support/recording_console.h"
#include "tests/support/recording_message_ui.h"
#include "tests/support/tab_order.h"
#include "text/cp1252.h"
#include "text/messages.h"
#include "text/real_to_text.h"

namespace vermatik {
namespace {

// The box for axes out of range or out of order, byte for byte.
constexpr std::string_view kBadAxesBox =
    "Die Achsen in km eingeben, zwischen 1000 und 100000 km;\n\r"
    "b darf nicht gr\xF6\337er als a sein!";

// Sternrad's profile with sections of its own, which the hand-off must leave as they are.
constexpr std::string_view kSternradBefore =
    "; Sternrad\r\n"
    "[Fenster]\r\n"
    "X=10\r\n"
    "\r\n"
    "[Astronomieprogramm Einstellungen]\r\n"
    "Ort.Name=Alt\r\n"
    "OrtsDatName=ORTE.DAT\r\n"
    "\r\n"
    "[Planeten]\r\n"
    "Mars = rot ; bleibt\r\n";

// A fresh program state in an empty directory, "Vermatik.ini" selected as at start-up, and the
// box recorder; the dialog is opened by each test.
class ExtendedDialogTest : public ScratchDirTest {
 protected:
  // The base class goes first because the lines below use its directory. The bus address has to be
  // in the environment before the application object exists, and that object before any widget is
  // built. The state is reset before it is initialised, so nothing from an earlier test shows
  // through.
  void SetUp() override {
    ScratchDirTest::SetUp();
    // The hand-offs here must not reach the desktop's bus; the first use of the bus decides.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=") + dir_.c_str() + "/no-bus");
    OffscreenApplication();
    ResetCoordinateState();
    InitCoordinateState("");
    SetConsole(&console);
  }

  // The dialog goes while the recorders and the directory are still there. The console is then
  // unhooked, because it is a member of this fixture and the global pointer would outlive it.
  void TearDown() override {
    dialog.reset();
    SetConsole(nullptr);
    ScratchDirTest::TearDown();
  }

  // Opening again builds the new dialog from the current state and only then destroys the old one,
  // so a test can change the state and call this a second time. show() does not block, unlike a
  // modal run.
  void Open(const std::string& commandLine = "") {
    dialog = std::make_unique<ExtendedDialog>(nullptr, commandLine);
    dialog->show();
  }

  // A completed conversion at this place.
  static void Convert(double laenge, double breite) {
    // Only these three values are set. A time zone, place name or country already in the state
    // stays, which the time zone and name tests rely on.
    State().Laenge = laenge;
    State().Breite = breite;
    State().Gueltig = true;
  }

  // Meant for line edits only: for another kind of control the cast gives null, which Type would
  // then dereference.
  QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(dialog->Item(id)); }
  void Type(int id, const char* text) const { Edit(id)->setText(QString::fromUtf8(text)); }
  // Expected texts are therefore written as single CP1252 bytes, for example \xB0 for the degree
  // sign.
  std::string Text(int id) const {
    return Utf8ToCp1252(ControlText(dialog->Item(id)).toUtf8().toStdString());
  }
  // Press and release are delivered directly, so the command behind the button has finished, boxes
  // included, when this returns.
  void Click(int id) const {
    QTest::mouseClick(qobject_cast<QAbstractButton*>(dialog->Item(id)), Qt::LeftButton);
  }

  std::string ProfileIn(const std::string& name) const { return dir_ + "/" + name; }

  // Declared ahead of the dialog, so the recorders would also be destroyed after it, members being
  // destroyed in reverse order.
  RecordingMessageUi ui;
  RecordingConsole console;
  std::unique_ptr<ExtendedDialog> dialog;
};

TEST_F(ExtendedDialogTest, FormKeepsTheResourcesTabOrderAndHasNoDefaultButton) {
  Open();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Erweiterte Einstellungen"));
  EXPECT_EQ(dialog->Controls().DefaultId(), kIdOk);  // Enter means OK, no button is marked
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
  }
  // The order in which Tab must visit the controls; OK and Cancel come in the middle, before the
  // time zone and file fields.
  const std::vector<int> order{
      kIdOrtsName, kIdLand,     kIdSternrad,       kIdOrtsdatei, kIdBesselA,   kIdBesselB, kIdOk,
      kIdCancel,   kIdZeitzone, kIdZwischenablage, kIdGeoFile,   kIdGaussFile, kIdGo};
  ExpectTabOrder(*dialog, order);
  // The u umlaut is written in octal because a hex escape would also swallow the following "be",
  // which are hex digits; an octal escape ends after three digits.
  EXPECT_EQ(Text(kIdSternrad), "Ort in &Sternrad \374bertragen");
  EXPECT_EQ(Text(kIdEllipsoidGruppe), "Gr\xF6\337e des Besselschen Ellipsoids in km");
}

TEST_F(ExtendedDialogTest, BeforeAConversionShowsOnlyAxesAndFileNames) {
  Open();
  EXPECT_EQ(Text(kIdPosition), "");
  EXPECT_EQ(Text(kIdZeitzone), "");
  // The fields show kilometres while the state holds metres: 6377397.155 m appears as 6377.397155.
  EXPECT_EQ(Text(kIdBesselA), "6377.397155");
  EXPECT_EQ(Text(kIdBesselB), "6356.07896325");
  EXPECT_EQ(Text(kIdGeoFile), "Geo.dat");
  EXPECT_EQ(Text(kIdGaussFile), "Gauss.dat");
  // 100 lies outside the zones the dialog accepts and stands in the state until there is a
  // conversion; opening the dialog must not replace it before then.
  EXPECT_EQ(State().Zeitzone, 100.0f);
}

// The derivation itself is the engine's (extended_view_test); here the fields show it.
TEST_F(ExtendedDialogTest, ShowsThePositionAndDerivesTheTimeZone) {
  // 14 and -10 are 24 hours apart and so give the same time of day; the field must show the one
  // within the accepted range.
  Convert(180.0, 51.0);
  State().Zeitzone = 14.0f;
  Open();
  EXPECT_EQ(Text(kIdZeitzone), "-10");
  EXPECT_EQ(State().Zeitzone, -10.0f);  // kept in the state at once
  // The state still holds -10 from the first opening, so the 0 below shows that a new position
  // gets its own zone. The coordinates are rounded to three places: -51.4567 becomes -51.457.
  Convert(7.1234, -51.4567);
  Open();
  EXPECT_EQ(Text(kIdPosition), "Lg 7.123\xB0   Br -51.457\xB0");
  EXPECT_EQ(Text(kIdZeitzone), "0");
}

TEST_F(ExtendedDialogTest, NameAndCountryAreShownUnlessTheNameIsStandort) {
  Convert(13.4, 52.52);
  State().OrtsName = "Berlin";
  State().Land = "Deutschland";
  Open();
  EXPECT_EQ(Text(kIdOrtsName), "Berlin");
  EXPECT_EQ(Text(kIdLand), "Deutschland");
  // Only the name changes; the state still holds "Deutschland". The empty country field below
  // shows that the name decides for both.
  State().OrtsName = "Standort";
  Open();
  EXPECT_EQ(Text(kIdOrtsName), "");
  EXPECT_EQ(Text(kIdLand), "");
}

TEST_F(ExtendedDialogTest, HandOffWritesFourKeysAndKeepsTheRestOfSternradsFile) {
  WriteBytes("Sternrad.Ini", kSternradBefore);
  Convert(-73.98765, 51.0);
  Open();
  Type(kIdOrtsName, "  New York ");
  Type(kIdLand, "USA");
  Type(kIdZeitzone, "-5");
  Click(kIdSternrad);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(dialog->isVisible());
  // Ort.Name is replaced where it stands, and the three missing keys go to the end of their
  // section, before the blank line. The name loses its outer blanks, and -73.98765 is written with
  // three places as -73.988, while 51 gets no decimals.
  EXPECT_EQ(ReadBytes("Sternrad.Ini"),
            "; Sternrad\r\n"
            "[Fenster]\r\n"
            "X=10\r\n"
            "\r\n"
            "[Astronomieprogramm Einstellungen]\r\n"
            "Ort.Name=New York\r\n"
            "OrtsDatName=ORTE.DAT\r\n"
            "Ort.Laenge=-73.988\r\n"
            "Ort.Breite=51\r\n"
            "BasisZeitzone=-5\r\n"
            "\r\n"
            "[Planeten]\r\n"
            "Mars = rot ; bleibt\r\n");
  EXPECT_EQ(State().OrtsName, "New York");
  EXPECT_EQ(State().Land, "USA");
  EXPECT_EQ(State().Zeitzone, -5.0f);
  // The hand-off writes to another program's profile, so the selection must be back on
  // Vermatik.ini, or later settings would go to the wrong file.
  EXPECT_EQ(ProfilePath(), ProfileIn("Vermatik.ini"));
  EXPECT_EQ(State().OrtChangedMsg, RegisteredMessageNumber("wm_OrtChanged"));
}

TEST_F(ExtendedDialogTest, HandOffFollowsTheNameInVermatikIni) {
  WriteBytes("Vermatik.ini", "[Vermatik]\r\nSternrad.Ini=sub/STERN.INI\r\n");
  std::filesystem::create_directory("sub");
  // The file may be empty but must exist, since a missing one gives an error box. The section is
  // then created in it.
  WriteBytes("sub/STERN.INI", "");
  Convert(7.5, 50.0);
  Open();
  // A decimal comma is accepted on input; the file gets a point, 1.5. No name is typed, so
  // "Standort" is written.
  Type(kIdZeitzone, "1,5");
  Click(kIdSternrad);
  EXPECT_EQ(ReadBytes("sub/STERN.INI"),
            "[Astronomieprogramm Einstellungen]\r\nOrt.Name=Standort\r\nOrt.Laenge=7.5\r\n"
            "Ort.Breite=50\r\nBasisZeitzone=1.5\r\n");
  EXPECT_EQ(ProfilePath(), ProfileIn("Vermatik.ini"));
}

TEST_F(ExtendedDialogTest, AnEmptyNameIsHandedOverAsStandortAndThenShownEmpty) {
  WriteBytes("Sternrad.Ini", "");
  Convert(13.4, 52.52);
  Open();
  Type(kIdOrtsName, "   ");
  // A country is typed so that its empty field after the second opening comes from the name
  // "Standort" and not from missing input.
  Type(kIdLand, "Deutschland");
  Click(kIdSternrad);
  EXPECT_EQ(Text(kIdOrtsName), "Standort");
  EXPECT_NE(ReadBytes("Sternrad.Ini").find("Ort.Name=Standort\r\n"), std::string::npos);
  Open();
  EXPECT_EQ(Text(kIdOrtsName), "");
  EXPECT_EQ(Text(kIdLand), "");
}

TEST_F(ExtendedDialogTest, HandOffWithoutSternradsFileSaysWhereItLooked) {
  Convert(13.4, 52.52);
  Open();
  Type(kIdOrtsName, "Berlin");
  Click(kIdSternrad);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Datei \r\n" + ProfileIn("Sternrad.Ini") +
                                  "\r\nnicht gefunden!\r\n\r\n"
                                  "Bitte in Vermatik.Ini unter [Vermatik] korrekten Eintrag\r\n"
                                  "Sternrad.Ini=\r\n"
                                  "setzen!");
  EXPECT_EQ(ui.boxes[0].caption, kErrorCaption);
  // A failed hand-off must not create the file it was looking for.
  EXPECT_FALSE(std::filesystem::exists("Sternrad.Ini"));
  EXPECT_EQ(State().OrtsName, "");  // nothing was taken from the fields
  EXPECT_EQ(ProfilePath(), ProfileIn("Vermatik.ini"));
  EXPECT_TRUE(dialog->isVisible());
}

// No number gives the number box and a zone of 0; a zone the location file could not take
// either is refused and leaves the stored one. Nothing is written in either case.
TEST_F(ExtendedDialogTest, HandOffWithABadTimeZoneWritesNothing) {
  struct Case {
    const char* zone;
    std::string_view text;
    bool zeroed;  // Zeitzone 0 afterwards, else as before
  };
  // 1e30 fits single precision, whose limit is about 3.4e38, so it counts as a number and fails
  // only the zone range; 1e39 does not fit and is treated like "x". 100 is refused although the
  // state itself uses it before a conversion.
  const Case cases[] = {
      {"x", kBadNumber, true},
      {"1e39", kBadNumber, true},  // beyond the single-precision range
      {"13", kZoneRangeError, false},
      {"-13", kZoneRangeError, false},
      {"100", kZoneRangeError, false},
      {"1e30", kZoneRangeError, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    WriteBytes("Sternrad.Ini", kSternradBefore);
    ui.boxes.clear();
    ui.beeps = 0;
    Convert(13.4, 52.52);
    Open();
    // Read after opening, because opening derives the zone from the position and may change the
    // state; an earlier reading could differ without any fault of the hand-off.
    const float before = State().Zeitzone;
    Type(kIdZeitzone, c.zone);
    Click(kIdSternrad);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, c.text);
    EXPECT_EQ(ui.boxes[0].caption, kErrorCaption);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(dialog->focusWidget(), dialog->Item(kIdZeitzone));
    EXPECT_EQ(State().Zeitzone, c.zeroed ? 0.0f : before);
    EXPECT_EQ(ReadBytes("Sternrad.Ini"), kSternradBefore);
    EXPECT_EQ(ProfilePath(), ProfileIn("Vermatik.ini"));
  }
}

TEST_F(ExtendedDialogTest, CloseOnTheCommandLineOffersToEndTheProgram) {
  WriteBytes("Sternrad.Ini", "");
  Convert(13.4, 52.52);
  Open("Close");
  // The answer is queued before the click, as the box is answered while the click is still being
  // handled.
  ui.Answer(MessageAnswer::kNo);
  Click(kIdSternrad);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].text, "Vermatik beenden ?");
  EXPECT_EQ(ui.boxes[0].caption, "");
  EXPECT_EQ(ui.boxes[0].buttons, MessageButtons::kYesNo);
  EXPECT_TRUE(dialog->isVisible());

  ui.Answer(MessageAnswer::kYes);
  Click(kIdSternrad);
  // The recorder was not cleared, so the count includes the box that was answered with No.
  EXPECT_EQ(ui.boxes.size(), 2u);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), kEndProgramResult);

  // Only the exact text "Close" brings the question: other case, a trailing blank or a further
  // word do not. The hand-off then succeeds silently and the dialog stays open.
  for (const char* other : {"close", "Close ", "CLOSE", "Close FILECON", ""}) {
    SCOPED_TRACE(other);
    ui.boxes.clear();
    Open(other);
    Click(kIdSternrad);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(dialog->isVisible());
  }
}

TEST_F(ExtendedDialogTest, CommandsWithoutAConversionEndTheDialogWithZero) {
  WriteBytes("Sternrad.Ini", kSternradBefore);
  WriteBytes("ORTE.DAT", "");
  // Both target files exist and a name is typed, so the missing conversion is the only reason left
  // for the refusal.
  for (int id : {kIdSternrad, kIdOrtsdatei, kIdZwischenablage}) {
    SCOPED_TRACE(id);
    ui.boxes.clear();
    Open();
    Type(kIdOrtsName, "Berlin");
    Click(id);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kNoValidData);
    EXPECT_EQ(ui.boxes[0].caption, kErrorCaption);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);
  }
  EXPECT_EQ(ReadBytes("Sternrad.Ini"), kSternradBefore);
  EXPECT_EQ(ReadBytes("ORTE.DAT"), "");
}

TEST_F(ExtendedDialogTest, APositionOffTheEarthIsNoValidData) {
  WriteBytes("Sternrad.Ini", kSternradBefore);
  WriteBytes("ORTE.DAT", "");
  // Convert marks these positions as valid, so the values themselves must be checked. NaN is the
  // awkward one: it compares false with both limits, and a test for "too small or too large" would
  // let it through.
  for (const auto& [laenge, breite] : {std::pair{std::nan(""), 50.0}, std::pair{10.0, 91.0},
                                       std::pair{HUGE_VAL, 0.0}, std::pair{10.0, -HUGE_VAL}}) {
    for (int id : {kIdSternrad, kIdOrtsdatei}) {
      ui.boxes.clear();
      Convert(laenge, breite);
      Open();
      Type(kIdOrtsName, "Irgendwo");
      Click(id);
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].text, kNoValidData);
      EXPECT_EQ(dialog->result(), 0);
    }
  }
  EXPECT_EQ(ReadBytes("Sternrad.Ini"), kSternradBefore);
  EXPECT_EQ(ReadBytes("ORTE.DAT"), "");
}

TEST_F(ExtendedDialogTest, OkTakesSoundAxesOver) {
  Open();
  Type(kIdBesselA, "6378,137");
  Type(kIdBesselB, "6356.752314245");
  Click(kIdOk);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), kIdOk);
  // The fields are in kilometres, the state in metres. Scaling by 1000 may round the last bit,
  // hence the comparison with a small tolerance.
  EXPECT_DOUBLE_EQ(State().BesselA, 6378137.0);
  EXPECT_DOUBLE_EQ(State().BesselB, 6356752.314245);

  // A sphere is an ellipsoid too.
  Open();
  // The long axis is shown again as 6378.137, so both fields hold the same number and must give
  // exactly equal axes. Return in a field acts as OK.
  Type(kIdBesselB, "6378.137");
  QTest::keyClick(Edit(kIdBesselB), Qt::Key_Return);
  EXPECT_EQ(dialog->result(), kIdOk);
  EXPECT_EQ(State().BesselB, State().BesselA);
}

TEST_F(ExtendedDialogTest, OkWithTwoBadFieldsShowsTwoBoxesAndBeepsOnce) {
  Open();
  Type(kIdBesselA, "6377.x");
  Type(kIdBesselB, "");
  Click(kIdOk);
  // The order counts too: one beep before the first box, none before the second.
  EXPECT_EQ(ui.events, (std::vector<std::string>{"beep", "box", "box"}));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(State().BesselA, BesselEllipsoid.a);
  EXPECT_EQ(State().BesselB, BesselEllipsoid.b);
}

// Each field that holds a number sets its axis, also while the dialog refuses to close; a pair
// that would make no ellipsoid is taken over by neither field.
TEST_F(ExtendedDialogTest, OkTakesEachAxisThatHoldsANumber) {
  struct Case {
    const char* a;
    const char* b;
    double besselA;  // what the state holds afterwards, m
    double besselB;
    std::vector<std::string> texts;  // the boxes shown
    int focus;
  };
  const double a0 = BesselEllipsoid.a;
  const double b0 = BesselEllipsoid.b;
  const std::string number(kBadNumber);
  const std::string axes(kBadAxesBox);
  // An axis without a number keeps its old value, and the pair is judged with that. In "abc" and
  // "7000" the old a of 6377.397 km is less than 7000, so the number box is followed by the axes
  // box and b is not taken. When both boxes appear, the focus goes to the number that spoilt the
  // pair, not to the field without one.
  const Case cases[] = {
      {"abc", "6000", a0, 6000000.0, {number}, kIdBesselA},
      {"6400", "", 6400000.0, b0, {number}, kIdBesselB},
      {"abc", "7000", a0, b0, {number, axes}, kIdBesselB},         // 7000 > a: the pair is unsound
      {"6300", "x", a0, b0, {number, axes}, kIdBesselA},           // 6300 < b
      {"6377397.155", "6356078.963", a0, b0, {axes}, kIdBesselA},  // metres in km fields
      {"6377.397155", "6356078.963", a0, b0, {axes}, kIdBesselB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    // Earlier rows change the axes, and the dialog reads them when opened, so they are put back
    // before Open.
    State().BesselA = a0;
    State().BesselB = b0;
    ui.boxes.clear();
    ui.events.clear();
    Open();
    Type(kIdBesselA, c.a);
    Type(kIdBesselB, c.b);
    Click(kIdOk);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(State().BesselA, c.besselA);
    EXPECT_EQ(State().BesselB, c.besselB);
    std::vector<std::string> texts;
    for (const RecordedBox& box : ui.boxes) texts.push_back(box.text);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "beep"), 1);
    EXPECT_EQ(dialog->focusWidget(), dialog->Item(c.focus));
  }
}

TEST_F(ExtendedDialogTest, OkRefusesAxesThatMakeNoEllipsoid) {
  struct Case {
    const char* a;
    const char* b;
    int badField;
  };
  // The limits apply to metres and their squares. 1e306 km is 1e309 m, beyond the largest double
  // of about 1.8e308; 1e200 km is 1e203 m, whose square overflows; 1e-160 km is 1e-157 m, whose
  // square of 1e-314 lies below the smallest normal double, about 2.2e-308. When both axes are
  // bad, as with the two negative ones, the focus goes to a.
  const Case cases[] = {
      {"0", "6356", kIdBesselA},      {"6377", "0", kIdBesselB},    {"-6377", "-6378", kIdBesselA},
      {"6377", "-6356", kIdBesselB},  {"6356", "6377", kIdBesselB},  // b greater than a
      {"1e306", "1", kIdBesselA},                                    // a in metres is infinite
      {"1e200", "1", kIdBesselA},                                    // its square is
      {"6377", "1e-160", kIdBesselB},  // the square of b is no longer a normal number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    ui.boxes.clear();
    ui.events.clear();
    Open();
    Type(kIdBesselA, c.a);
    Type(kIdBesselB, c.b);
    Click(kIdOk);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, kBadAxesBox);
    EXPECT_EQ(ui.boxes[0].caption, kErrorCaption);
    EXPECT_EQ(ui.events.front(), "beep");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), dialog->Item(c.badField));
    EXPECT_EQ(State().BesselA, BesselEllipsoid.a);
    EXPECT_EQ(State().BesselB, BesselEllipsoid.b);
  }
}

TEST_F(ExtendedDialogTest, CancelLeavesTheAxesAlone) {
  Open();
  // Values that OK would refuse, so the absence of a box shows that Cancel does not check the
  // fields. Esc and closing the window must give the same result as the button.
  Type(kIdBesselA, "1");
  Type(kIdBesselB, "x");
  Click(kIdCancel);
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_EQ(dialog->result(), kIdCancel);
  EXPECT_EQ(State().BesselA, BesselEllipsoid.a);
  Open();
  QTest::keyClick(Edit(kIdOrtsName), Qt::Key_Escape);
  EXPECT_EQ(dialog->result(), kIdCancel);
  Open();
  Type(kIdBesselA, "x");
  dialog->close();  // the window's close button
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), kIdCancel);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ExtendedDialogTest, GoStoresWholePathsAndRunsTheConversion) {
  // An ordinary path, well beyond 32 characters, is taken whole.
  const std::string input = "projekte/vermessung-2024/frankfurt/punkte.txt";
  std::filesystem::create_directories("projekte/vermessung-2024/frankfurt");
  WriteBytes(input, "52.5 13.4\r\n");
  State().EchoOutput = false;
  Open();
  Type(kIdGeoFile, input.c_str());
  Type(kIdGaussFile, " out.dat");  // not trimmed
  Click(kIdGo);
  EXPECT_EQ(State().GeoFile, input);
  EXPECT_EQ(State().GaussFile, " out.dat");
  // Go also saves the settings, with the leading blank of the output name kept; the file created
  // below has that blank in its name as well.
  EXPECT_EQ(ReadBytes("Vermatik.ini"), "[Vermatik]\r\nGeoFile=" + input +
                                           "\r\nGaussFile= out.dat\r\nEchoOutput=False\r\n"
                                           "MitHeader=True\r\n");
  EXPECT_TRUE(std::filesystem::exists(" out.dat"));
  EXPECT_EQ(ui.beeps, 2);  // the run's own and the command's
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(ProfilePath(), ProfileIn("Vermatik.ini"));

  // A name beyond the program's 255 characters is cut there.
  Type(kIdGaussFile, std::string(300, 'g').c_str());
  Click(kIdGo);
  EXPECT_EQ(State().GaussFile, std::string(255, 'g'));
}

TEST_F(ExtendedDialogTest, GoWithAMissingInputReportsOnTheConsole) {
  Open();
  Type(kIdGeoFile, "fehlt.dat");
  Click(kIdGo);
  EXPECT_EQ(console.Text(), "Datei nicht gefunden: fehlt.dat\n");
  // A missing input is an ordinary end of the run: it is reported on the console without a box,
  // both beeps follow and the dialog stays open.
  EXPECT_EQ(ui.beeps, 2);
  EXPECT_TRUE(dialog->isVisible());
}

// A write error in the middle of the run ends the program with the error number, through the
// application's event loop as in the program.
TEST_F(ExtendedDialogTest, GoWithAWriteErrorEndsTheProgramWithTheErrorNumber) {
  WriteBytes("Geo.dat", "52.5 13.4\r\n");
  // On Linux, writes to this device fail with ENOSPC, number 28. The name is set before the dialog
  // opens, which takes it into its field.
  State().GaussFile = "/dev/full";
  int result = -1;
  // The outer timer fires once exec() runs. It queues the inner one before OpenExtendedDialog
  // blocks, so the click is delivered by the dialog's own nested loop, where the dialog is the
  // active modal widget.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [] {
      auto* modal = qobject_cast<ExtendedDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(modal, nullptr);
      QTest::mouseClick(qobject_cast<QAbstractButton*>(modal->Item(kIdGo)), Qt::LeftButton);
    });
    result = OpenExtendedDialog(nullptr, "");
  });
  QTimer safety;  // a failing test must not hang
  safety.setSingleShot(true);
  QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
  safety.start(10000);
  // The error number becomes the exit code of the application's loop, while the dialog's own call
  // returns 0; the -1 set at the start would show that it never returned.
  EXPECT_EQ(QApplication::exec(), ENOSPC);
  EXPECT_EQ(result, 0);
  EXPECT_NE(console.Text().find("Runtime error 28 at 0000:0000."), std::string::npos)
      << console.Text();
  EXPECT_EQ(ui.beeps, 0);  // stopped before either beep
}

TEST_F(ExtendedDialogTest, TheModalRunReturnsTheDialogsResult) {
  struct Case {
    int button;
    int result;
  };
  for (const Case c : {Case{kIdOk, kIdOk}, Case{kIdCancel, kIdCancel}}) {
    // Queued before the blocking call below, whose loop delivers it. The case is captured by
    // reference, which holds because the call ends within the same pass.
    QTimer::singleShot(0, [&] {
      auto* modal = qobject_cast<ExtendedDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(modal, nullptr);
      QTest::mouseClick(qobject_cast<QAbstractButton*>(modal->Item(c.button)), Qt::LeftButton);
    });
    EXPECT_EQ(OpenExtendedDialog(nullptr, ""), c.result);
  }
}

TEST_F(ExtendedDialogTest, EveryConstructionGivesTheSameMessageNumber) {
  Open();
  const std::uint16_t first = State().OrtChangedMsg;
  // Registered window messages on Windows have numbers from 0xC000 up, and the number here keeps
  // to that range.
  EXPECT_GE(first, 0xC000);
  // Cleared so that the second construction has to set the number again. The same name must give
  // the same number whatever its case, and a name one letter shorter a different one.
  State().OrtChangedMsg = 0;
  Open();
  EXPECT_EQ(State().OrtChangedMsg, first);
  EXPECT_EQ(RegisteredMessageNumber("WM_ORTCHANGED"), first);
  EXPECT_NE(RegisteredMessageNumber("wm_OrtChange"), first);
}

}  // namespace
}  // namespace vermatik
