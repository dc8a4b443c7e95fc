/*
 * Drives a small dialog built from a control table, mostly by real key, mouse, clipboard and drop
 * events, and checks what its fields, commands and message boxes do. Beeps and boxes go to a
 * recorder instead of the screen, so a test can compare their texts and order without anyone
 * answering. Further tests cover the dialog unit arithmetic, the Qt message boxes and the check
 * for missing files. The application object has to exist before a widget is made, which is why the
 * fixtures and the Qt tests ask for it first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/scratch_dir.h"
#include "tests/support/offscreen_app.h"
#include "tests/support/recording_message_ui.h"
#include "tests/unprivileged.h"
#include "text/messages.h"
#include "widgets/dialog_form.h"
#include "widgets/field_dialog.h"

namespace vermatik {
namespace {

constexpr int kFirst = 10;
constexpr int kSecond = 11;
constexpr int kMark = 20;
constexpr int kButton = 30;
constexpr int kLabel = 40;

// The row order matters: the tab order is expected to follow it. The group box comes last and yet
// must end up beneath the controls it surrounds. One label carries kNoId, so it cannot be looked
// up later.
constexpr ControlSpec kControls[] = {
    {kFirst, ControlKind::kEdit, "", 10, 10, 40, 12},
    {kSecond, ControlKind::kEdit, "0", 10, 30, 40, 12, kRightAligned},
    {kMark, ControlKind::kMarkButton, "&Ost", 60, 10, 30, 9},
    {kNoId, ControlKind::kLabel, "Breite", 10, 50, 25, 8},
    {kButton, ControlKind::kPushButton, "&Rechnen", 60, 30, 40, 14},
    {kLabel, ControlKind::kLabel, "", 60, 50, 40, 8},
    {50, ControlKind::kGroupBox, "Rahmen", 5, 2, 110, 62},
};
constexpr FormSpec kForm{"Probe", 14, 22, 120, 80, false, {}, kControls};

// Counts the calls of the overridable methods and lets a test refuse closing through allowClose.
class ProbeDialog final : public FieldDialog {
 public:
  ProbeDialog() : FieldDialog(kForm) {}

  void Display() override { ++displays; }
  bool MayClose() override {
    ++closeChecks;
    return allowClose;
  }

  int displays = 0;
  int closeChecks = 0;
  bool allowClose = true;
  std::vector<int> commands;

 protected:
  // Records the id before the base class handles it, so the list shows what arrived even when
  // closing is then refused.
  void Command(int id) override {
    commands.push_back(id);
    FieldDialog::Command(id);
  }
};

class FieldDialogTest : public ::testing::Test {
 protected:
  QApplication& app_ = OffscreenApplication();  // first: the widgets below need it

  // Gives null when the id belongs to something other than a line edit.
  QLineEdit* Edit(int id) { return qobject_cast<QLineEdit*>(dialog.Item(id)); }

  // Focus and key events need an active window. A failed ASSERT here leaves only this helper, so
  // the calling test would still run on.
  void ShowActive() {
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }

  // Receives the beeps and boxes unless a test creates a recorder of its own, which then gets them
  // instead.
  RecordingMessageUi ui;
  ProbeDialog dialog;
};

TEST_F(FieldDialogTest, BadNumberBeepsShowsTheBoxAndSelectsTheOffendingCharacter) {
  struct Case {
    const char* text;
    int selectionStart;  // -1: nothing selected, the caret at position 0
    const char* selected;
  };
  // The character that stops the reading gets selected. In "7.5,1" that is the comma at 3, because
  // the point has already served as the decimal sign. A trailing space is an error, although a
  // leading one is accepted. 1e400 is well formed but too large for a double, so its first
  // character is marked.
  for (const Case& c : {
           Case{"7.5,1", 3, ","},
           Case{"12 ", 2, " "},
           Case{"1e", -1, ""},  // one past the end: the caret after the text
           Case{"", -1, ""},
           Case{"1e400", 0, "1"},
       }) {
    RecordingMessageUi local;
    dialog.SetItemText(kFirst, c.text);
    // The focus starts in the other field, so the focus check below proves that the failed read
    // moved it.
    Edit(kSecond)->setFocus();
    bool failed = false;
    // A bad field returns 0, which is also a valid number, so a caller can tell the two apart only
    // by failed.
    EXPECT_EQ(dialog.GetItemNumber(kFirst, failed), 0.0) << c.text;
    EXPECT_TRUE(failed) << c.text;
    EXPECT_EQ(local.beeps, 1) << c.text;
    ASSERT_EQ(local.boxes.size(), 1u) << c.text;
    const RecordedBox& box = local.boxes[0];
    EXPECT_EQ(box.text, kBadNumber);
    EXPECT_EQ(box.caption, kErrorCaption);
    EXPECT_EQ(box.icon, MessageIcon::kStop);
    EXPECT_EQ(box.buttons, MessageButtons::kOk);
    EXPECT_EQ(box.owner, &dialog);
    EXPECT_EQ(local.events, (std::vector<std::string>{"beep", "box"}));

    QLineEdit* edit = Edit(kFirst);
    EXPECT_EQ(dialog.focusWidget(), edit) << c.text;
    EXPECT_EQ(edit->selectionStart(), c.selectionStart) << c.text;
    EXPECT_EQ(edit->selectedText().toStdString(), c.selected) << c.text;
    if (c.selectionStart < 0) {
      // Without a selection the caret must stand behind the text: at 2 for "1e", at 0 for the
      // empty field.
      EXPECT_EQ(edit->cursorPosition(), static_cast<int>(std::string(c.text).size())) << c.text;
    }
  }
}

TEST_F(FieldDialogTest, TwoBadFieldsBeepOnceShowTwoBoxesAndLeaveTheFocusInTheLast) {
  dialog.SetItemText(kFirst, "x");
  dialog.SetItemText(kSecond, "7,5,");
  // One flag runs through both reads without being reset, as when a dialog reads several fields in
  // a row. The second bad field then shows its box but does not beep again.
  bool failed = false;
  dialog.GetItemNumber(kFirst, failed);
  dialog.GetItemNumber(kSecond, failed);
  EXPECT_TRUE(failed);
  EXPECT_EQ(ui.events, (std::vector<std::string>{"beep", "box", "box"}));
  EXPECT_EQ(dialog.focusWidget(), Edit(kSecond));
  EXPECT_EQ(Edit(kSecond)->selectionStart(), 3);

  // A good field after a bad one leaves failed set and shows nothing.
  dialog.SetItemText(kFirst, " 7,5");
  // The comma is taken as a decimal sign just like the point, and the leading space is skipped.
  EXPECT_EQ(dialog.GetItemNumber(kFirst, failed), 7.5);
  EXPECT_TRUE(failed);
  EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(FieldDialogTest, GoodNumberLeavesFailedAlone) {
  // No digit is needed before the decimal sign.
  dialog.SetItemText(kFirst, "-.5");
  bool failed = false;
  EXPECT_EQ(dialog.GetItemNumber(kFirst, failed), -0.5);
  EXPECT_FALSE(failed);
  EXPECT_EQ(ui.beeps, 0);
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(FieldDialogTest, TextsCrossAsCodePage1252AndAreCut) {
  // The sharp s is written in octal because a hexadecimal escape would swallow the following e as
  // another digit. Octal escapes end after three digits. The byte 80 is the euro sign in this code
  // page.
  dialog.SetItemText(kLabel, "Gr\xF6\337e \x80");
  EXPECT_EQ(qobject_cast<QLabel*>(dialog.Item(kLabel))->text(), QString::fromUtf8("Größe €"));
  EXPECT_EQ(dialog.GetItemText(kLabel), "Gr\xF6\337e \x80");

  dialog.SetItemText(kFirst, std::string(300, 'a'));
  EXPECT_EQ(Edit(kFirst)->text().size(), 255);                   // a text holds 255 characters
  EXPECT_EQ(dialog.GetItemText(kFirst), std::string(253, 'a'));  // read with room for 253

  // Pasted lines: only the first counts.
  Edit(kFirst)->setText(QStringLiteral("Bonn\r\nBeuel"));
  // setText on the widget bypasses the handling of pastes, so the cut at the line end has to
  // happen in GetItemText itself. Both kinds of line end are tried.
  EXPECT_EQ(dialog.GetItemText(kFirst), "Bonn");
  Edit(kFirst)->setText(QStringLiteral("Bonn\nBeuel\n"));
  EXPECT_EQ(dialog.GetItemText(kFirst), "Bonn");

  EXPECT_EQ(dialog.GetItemText(kButton), "&Rechnen");
  EXPECT_EQ(dialog.GetItemText(kSecond), "0");  // the table's initial text
  // An unknown id yields an empty text rather than a failure.
  EXPECT_EQ(dialog.GetItemText(999), "");
}

// Several lines pasted or dropped into an edit field: only the first line goes in, at the
// caret or the drop, and the text around it stays.
TEST_F(FieldDialogTest, PasteAndDropInsertOnlyTheFirstLine) {
  // A lone carriage return ends the first line too: "7\r8" pasted between 1 and 2 gives "172".
  // When the clipboard begins with a line end, the first line is empty and the field stays as it
  // was.
  const struct {
    const char* before;
    int caret;
    const char* clip;
    const char* after;
  } kCases[] = {
      {"", 0, "5500.000\n5600\n", "5500.000"},
      {"", 0, "Bonn\r\nBeuel", "Bonn"},
      {"12", 1, "7\r8", "172"},
      {"ab", 1, "b\nb", "abb"},
      {"x", 1, "\nrest", "x"},
  };
  ShowActive();
  QLineEdit* edit = Edit(kFirst);
  for (const auto& c : kCases) {
    // A drop lands where the mouse is: here past the end, so only where the caret is there.
    const bool caretAtEnd = c.caret == static_cast<int>(std::string(c.before).size());
    for (const bool drop : {false, true}) {
      if (drop && !caretAtEnd) continue;
      edit->setText(QString::fromLatin1(c.before));
      // Must follow setText, which moves the caret to the end of the new text.
      edit->setCursorPosition(c.caret);
      edit->setFocus();
      if (drop) {
        QMimeData data;
        data.setText(QString::fromLatin1(c.clip));
        // As a drag from another program arrives: enter, move, drop.
        const QPoint at(edit->width() - 4, edit->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &event);
      } else {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clip));
        QTest::keySequence(edit, QKeySequence::Paste);
      }
      EXPECT_EQ(edit->text().toStdString(), c.after) << c.clip << (drop ? " dropped" : " pasted");
      EXPECT_EQ(dialog.GetItemText(kFirst), c.after);
    }
  }
  // The caret stands after what went in, as after any paste.
  edit->setText(QStringLiteral("12"));
  edit->setCursorPosition(1);
  QGuiApplication::clipboard()->setText(QStringLiteral("3\n4"));
  QTest::keySequence(edit, QKeySequence::Paste);
  EXPECT_EQ(edit->text(), QStringLiteral("132"));
  // One character went in at position 1, so the caret is now at 2.
  EXPECT_EQ(edit->cursorPosition(), 2);
}

// The last two arguments are a minimum width and the number of decimals. 3.14159 with 10 and 4
// becomes the six characters 3.1416 behind four spaces, while 3456.123 simply exceeds its width of
// 1. With -1 decimals, 100 appears without a decimal sign.
TEST_F(FieldDialogTest, SetItemNumberFormatsWithRealToText) {
  dialog.SetItemNumber(kFirst, 100.0, 1, -1);
  EXPECT_EQ(dialog.GetItemText(kFirst), "100");
  dialog.SetItemNumber(kFirst, 3456.1234, 1, 3);
  EXPECT_EQ(dialog.GetItemText(kFirst), "3456.123");
  dialog.SetItemNumber(kFirst, 3.14159, 10, 4);
  EXPECT_EQ(dialog.GetItemText(kFirst), "    3.1416");
}

// Display runs on hiding as well, so an override has to cope with a dialog that is no longer
// visible.
TEST_F(FieldDialogTest, DisplayRunsOnEveryShowAndHide) {
  EXPECT_EQ(dialog.displays, 0);
  dialog.show();
  EXPECT_EQ(dialog.displays, 1);
  dialog.hide();
  EXPECT_EQ(dialog.displays, 2);
  dialog.show();
  EXPECT_EQ(dialog.displays, 3);
}

// A click or the space bar only sends the command; the mark changes through SetMark alone. The
// dialog's own code thus decides which button of a group is marked.
TEST_F(FieldDialogTest, MarkButtonReportsItsClickButNeverMarksItself) {
  ShowActive();
  auto* mark = qobject_cast<QRadioButton*>(dialog.Item(kMark));
  ASSERT_NE(mark, nullptr);
  // With autoExclusive on, Qt would clear neighbouring buttons by itself and would refuse to
  // unmark the marked one, so SetMark with false would have no effect.
  EXPECT_FALSE(mark->autoExclusive());

  QTest::mouseClick(mark, Qt::LeftButton);
  EXPECT_FALSE(dialog.IsMarked(kMark));
  dialog.SetMark(kMark, true);
  QTest::mouseClick(mark, Qt::LeftButton);
  mark->setFocus();
  QTest::keyClick(mark, Qt::Key_Space);
  EXPECT_TRUE(dialog.IsMarked(kMark));
  // Two clicks and one press of the space bar, each reported once, whether the button was marked
  // or not.
  EXPECT_EQ(dialog.commands, (std::vector<int>{kMark, kMark, kMark}));
  dialog.SetMark(kMark, false);
  EXPECT_FALSE(dialog.IsMarked(kMark));
  EXPECT_FALSE(dialog.IsMarked(kFirst));  // an edit has no mark
}

// Return goes to the focused button as its own command and is not turned into kIdOk, so MayClose
// is not asked and the dialog stays open.
TEST_F(FieldDialogTest, EnterOnAFocusedPushButtonPressesIt) {
  ShowActive();
  QWidget* button = dialog.Item(kButton);
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Return);
  EXPECT_EQ(dialog.commands, (std::vector<int>{kButton}));
  EXPECT_EQ(dialog.closeChecks, 0);
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(FieldDialogTest, EnterElsewhereEscAndWindowCloseAskMayClose) {
  struct Case {
    const char* what;
    int command;
  };
  for (const Case& c : {Case{"Enter in an edit", kIdOk}, Case{"Enter on a mark button", kIdOk},
                        Case{"Esc", kIdCancel}, Case{"window close", kIdCancel}}) {
    for (const bool allow : {false, true}) {
      // A fresh dialog for each combination, because the counters, the command list and the result
      // would otherwise carry over from the previous one.
      ProbeDialog probe;
      probe.allowClose = allow;
      probe.show();
      probe.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&probe));
      const std::string what = c.what;
      if (what == "window close") {
        // close() returns whether the window really closed, so a refusal by MayClose has to come
        // through here.
        EXPECT_EQ(probe.close(), allow);
      } else {
        QWidget* target = probe.Item(what == "Enter on a mark button" ? kMark : kFirst);
        target->setFocus();
        if (what == "Esc") {
          QTest::keyClick(target, Qt::Key_Escape);
        } else if (what == "Enter in an edit") {
          QTest::keyClick(target, Qt::Key_Return);
        } else {
          // The keypad's Enter is a different key to Qt than Return; this case covers it.
          QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
        }
      }
      EXPECT_EQ(probe.commands, (std::vector<int>{c.command})) << what;
      EXPECT_EQ(probe.closeChecks, 1) << what;
      EXPECT_EQ(probe.isVisible(), !allow) << what;
      if (allow) {
        // The result is the id of the command that closed the dialog.
        EXPECT_EQ(probe.result(), c.command) << what;
      }
    }
  }
}

// Calls from code take the same path as the keys: each sends its command and asks MayClose once,
// and a refusal keeps the dialog open.
TEST_F(FieldDialogTest, AcceptAndRejectGoThroughMayClose) {
  dialog.allowClose = false;
  dialog.show();
  dialog.accept();
  dialog.reject();
  EXPECT_EQ(dialog.commands, (std::vector<int>{kIdOk, kIdCancel}));
  EXPECT_EQ(dialog.closeChecks, 2);
  EXPECT_TRUE(dialog.isVisible());
}

// Across, pixels are units * width / 4, down units * height / 8, with halves rounded up: 241 * 7 /
// 4 = 421.75 gives 422.
TEST(DialogUnits, BecomePixelsByTheWindowsRule) {
  const DialogBaseUnits base{7, 15};  // 4 units = 7 px across, 8 units = 15 px down
  EXPECT_EQ(HorizontalPixels(4, base), 7);
  EXPECT_EQ(HorizontalPixels(2, base), 4);  // 3.5 rounds up
  EXPECT_EQ(HorizontalPixels(241, base), 422);
  EXPECT_EQ(VerticalPixels(8, base), 15);
  EXPECT_EQ(VerticalPixels(12, base), 23);  // 22.5
  EXPECT_EQ(VerticalPixels(225, base), 422);
  // Position and size are rounded separately: 24.5 gives 25 and 36.75 gives 37. The right edge is
  // therefore 62, although 35 units converted at once would give 61.
  EXPECT_EQ(ToPixels(14, 20, 21, 12, base), QRect(25, 38, 37, 23));
}

TEST_F(FieldDialogTest, FormIsBuiltInDialogUnitsOfItsFont) {
  const DialogBaseUnits base = dialog.Controls().BaseUnits();
  const QFontMetrics metrics(dialog.font());
  EXPECT_EQ(base.charHeight, metrics.height());
  EXPECT_NE(base.charWidth, 0);

  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());  // not resizable
  EXPECT_EQ(dialog.maximumSize(), QSize(HorizontalPixels(120, base), VerticalPixels(80, base)));
  // In the window; the field lies in the group box, as its child.
  const QWidget& second = *dialog.Item(kSecond);
  // A child's own position counts from its parent, here the group box, so it is mapped to the
  // window before comparing with the table's coordinates.
  EXPECT_EQ(QRect(second.mapTo(&dialog, QPoint(0, 0)), second.size()),
            ToPixels(10, 30, 40, 12, base));
  EXPECT_EQ(second.parentWidget(), dialog.Item(50));
  EXPECT_TRUE(Edit(kSecond)->alignment() & Qt::AlignRight);
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Probe"));
  // kNoId finds nothing even though a label in the table carries it.
  EXPECT_EQ(dialog.Item(kNoId), nullptr);
}

TEST_F(FieldDialogTest, TabOrderFollowsTheTableAndGroupBoxesLieBeneath) {
  std::vector<QWidget*> order;
  QWidget* w = dialog.Item(kFirst);
  // The focus chain is a ring, so the walk ends on returning to its start. It also passes through
  // widgets that Tab skips, such as labels, and these are left out.
  do {
    if (w->focusPolicy() & Qt::TabFocus) order.push_back(w);
    w = w->nextInFocusChain();
  } while (w != dialog.Item(kFirst));
  EXPECT_EQ(order, (std::vector<QWidget*>{dialog.Item(kFirst), dialog.Item(kSecond),
                                          dialog.Item(kMark), dialog.Item(kButton)}));

  // A click inside the frame reaches the control it frames.
  const QWidget& mark = *dialog.Item(kMark);
  const QPoint inMark = mark.mapTo(&dialog, mark.rect().center());
  EXPECT_EQ(dialog.childAt(inMark), dialog.Item(kMark));
  // Among sibling widgets the first child lies lowest, so index 0 puts the frame beneath the
  // others despite its last place in the table.
  EXPECT_EQ(dialog.children().indexOf(dialog.Item(50)), 0);
}

TEST_F(FieldDialogTest, BoxRoutinesUseTheirCaptionsIconsAndButtons) {
  // Answers are used up in the order they are queued: the first question gets No, the second Yes.
  ui.Answer(MessageAnswer::kNo);
  ui.Answer(MessageAnswer::kYes);
  EXPECT_FALSE(AskYesNo("Vermatik beenden ?", ""));
  EXPECT_TRUE(AskYesNo("Vermatik beenden ?", ""));
  ShowError(kNoLocationName);
  ASSERT_EQ(ui.boxes.size(), 3u);
  EXPECT_EQ(ui.boxes[0].icon, MessageIcon::kQuestion);
  EXPECT_EQ(ui.boxes[0].buttons, MessageButtons::kYesNo);
  EXPECT_EQ(ui.boxes[0].caption, "");
  EXPECT_EQ(ui.boxes[2].text, kNoLocationName);
  EXPECT_EQ(ui.boxes[2].caption, kErrorCaption);
  EXPECT_EQ(ui.boxes[2].icon, MessageIcon::kStop);
  EXPECT_EQ(ui.boxes[2].buttons, MessageButtons::kOk);
  // ShowError only shows its box; the beep for a bad number is a separate step.
  EXPECT_EQ(ui.beeps, 0);
}

TEST(QtMessageUi, NeverWaitsWhereNoBoxCanBeShown) {
  OffscreenApplication();
  QtMessageUi qt;
  testing::internal::CaptureStderr();
  // On the offscreen platform nobody could press a button, so the call has to return at once with
  // OK or Yes and write its message to the error stream.
  EXPECT_EQ(qt.Box(nullptr, "Zeile\n\rzwei\r\nGr\xF6\337e", kErrorCaption, MessageIcon::kStop,
                   MessageButtons::kOk),
            MessageAnswer::kOk);
  EXPECT_EQ(qt.Box(nullptr, "?", "", MessageIcon::kQuestion, MessageButtons::kYesNo),
            MessageAnswer::kYes);
  // Each line has the form caption, colon, text, so an empty caption leaves ": ?". Both orders of
  // carriage return and line feed become one line end, and the text comes out in UTF-8.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "FEHLER: Zeile\nzwei\nGröße\n: ?\n");
}

// The boxes the Qt interface shows: German buttons, and an empty caption that the window
// system cannot replace by the program's name "VERMATIK".
TEST(QtMessageUi, BoxesSpeakGermanAndKeepAnEmptyCaptionEmpty) {
  OffscreenApplication();
  const struct {
    MessageButtons buttons;
    std::vector<QString> texts;
  } kCases[] = {
      {MessageButtons::kYesNo, {QStringLiteral("&Ja"), QStringLiteral("&Nein")}},
      {MessageButtons::kOk, {QStringLiteral("OK")}},
      {MessageButtons::kOkCancel, {QStringLiteral("OK"), QStringLiteral("Abbrechen")}},
  };
  for (const auto& [buttons, texts] : kCases) {
    // The box is built but not shown, so its buttons and title can be read without waiting for an
    // answer.
    const auto box =
        MakeMessageBox(nullptr, "Vermatik beenden ?", "", MessageIcon::kQuestion, buttons);
    std::vector<QString> shown;
    for (const QAbstractButton* button : box->buttons()) shown.push_back(button->text());
    // The order of the buttons depends on the platform's layout, so both lists are sorted before
    // comparing.
    std::sort(shown.begin(), shown.end());
    std::vector<QString> expected = texts;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    // The title has to hold something, but nothing visible: white space alone passes both checks.
    EXPECT_FALSE(box->windowTitle().isEmpty());
    EXPECT_TRUE(box->windowTitle().trimmed().isEmpty()) << box->windowTitle().toStdString();
    EXPECT_EQ(box->text(), QStringLiteral("Vermatik beenden ?"));
  }
  const auto error = MakeMessageBox(nullptr, "Datei \r\nx\r\nnicht gefunden!", "FEHLER",
                                    MessageIcon::kStop, MessageButtons::kOk);
  EXPECT_EQ(error->windowTitle(), QStringLiteral("FEHLER"));
  EXPECT_EQ(error->text(), QStringLiteral("Datei \nx\nnicht gefunden!"));
  // Otherwise Qt could take a text containing angle brackets for markup and show it altered.
  EXPECT_EQ(error->textFormat(), Qt::PlainText);
  EXPECT_EQ(error->icon(), QMessageBox::Critical);
}

// Each test works with names relative to its scratch directory, so the base class must set that up
// before a file is written.
class FileMissingTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    OffscreenApplication();
  }
  RecordingMessageUi ui;
};

TEST_F(FileMissingTest, PresentFilesShowNothing) {
  WriteBytes("ORTE.DAT", "x");
  WriteBytes("Gr\xC3\xB6\xC3\237e.dat", "x");  // UTF-8 on disk
  EXPECT_FALSE(FileMissing("ORTE.DAT"));
  // The same name in two encodings: the o umlaut is C3 B6 on disk but F6 in the program. The
  // lookup succeeds only if the name is converted first.
  EXPECT_FALSE(FileMissing("Gr\xF6\337e.dat"));  // 1252 in the program
  EXPECT_FALSE(FileMissing(dir_ + "/ORTE.DAT"));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(FileMissingTest, AFileWithoutRightsCountsAsPresent) {
  // Root passes the mode bits, so under root the refusal would not occur and the test would prove
  // nothing.
  RunUnprivileged(dir_, [this] {
    WriteBytes("locked.dat", "x");
    ASSERT_EQ(::chmod("locked.dat", 0), 0);
    EXPECT_FALSE(FileMissing("locked.dat"));
    ASSERT_EQ(::chmod("locked.dat", 0444), 0);
    EXPECT_FALSE(FileMissing("locked.dat"));  // read-only: the write access is refused
    EXPECT_TRUE(ui.boxes.empty());
  });
}

TEST_F(FileMissingTest, MissingFilesShowTheNameUnchanged) {
  // The box repeats the name in the program's own encoding, not as converted for the lookup. An
  // empty name counts as missing too and leaves four spaces in the message.
  for (const std::string name : {"nodir/ORTE.DAT", "missing.dat", "", "Gr\xF6\337e/x"}) {
    RecordingMessageUi local;
    EXPECT_TRUE(FileMissing(name)) << name;
    ASSERT_EQ(local.boxes.size(), 1u) << name;
    EXPECT_EQ(local.boxes[0].text, "Datei  " + name + "  nicht gefunden!");
    EXPECT_EQ(local.boxes[0].caption, kErrorCaption);
    EXPECT_EQ(local.boxes[0].icon, MessageIcon::kStop);
    EXPECT_EQ(local.beeps, 0);
  }
  ASSERT_EQ(::mkdir("adir", 0755), 0);
  EXPECT_TRUE(FileMissing("adir"));  // a directory is no file to append to
}

}  // namespace
}  // namespace vermatik
