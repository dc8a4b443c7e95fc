/*
 * Checks how report text reaches the clipboard, first through the append and put functions alone,
 * then through a click on the extended dialog's copy button. Most tests register an in-memory
 * clipboard that logs each put, so the sequence of writes can be compared with ReportLines; the
 * last one goes through Qt's own clipboard. The dialog works on the global coordinate state, which
 * the fixture therefore resets before every test.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/clipboard.h"
#include "dialogs/erweitert_form.h"
#include "dialogs/extended_dialog.h"
#include "engine/clipboard_report.h"
#include "state/coordinate_state.h"
#include "tests/support/offscreen_app.h"
#include "tests/support/recording_message_ui.h"
#include "text/cp1252.h"

namespace vermatik {
namespace {

// A clipboard in memory that keeps every text put on it.
class FakeClipboard final : public ClipboardText {
 public:
  // Registered by address, hence the deleted copies; the destructor takes the pointer back before
  // it dangles.
  FakeClipboard() { SetClipboard(this); }
  ~FakeClipboard() override { SetClipboard(nullptr); }
  FakeClipboard(const FakeClipboard&) = delete;
  FakeClipboard& operator=(const FakeClipboard&) = delete;

  std::optional<QString> Text() override { return text; }
  bool SetText(const QString& t) override {
    text = t;
    puts.push_back(Utf8ToCp1252(t.toUtf8().toStdString()));
    return true;
  }

  // Empty until the first put, which stands for a clipboard without text. It keeps full Unicode,
  // unlike puts.
  std::optional<QString> text;
  std::vector<std::string> puts;  // 1252 bytes
};

TEST(Clipboard, AppendingPutsOldAndNewOrNewAlone) {
  FakeClipboard fake;
  EXPECT_TRUE(ClipboardAppendText("erste", true));  // no text there: alone, without the line end
  EXPECT_EQ(fake.puts.back(), "erste");
  EXPECT_TRUE(ClipboardAppendText("zweite", true));
  EXPECT_EQ(fake.puts.back(), "erste\nzweite");
  EXPECT_TRUE(ClipboardAppendText(" dritte", false));
  EXPECT_EQ(fake.puts.back(), "erste\nzweite dritte");
  EXPECT_TRUE(ClipboardPutText("S\374d"));
  EXPECT_EQ(*fake.text, QStringLiteral(u"Süd"));
  // What another program left passes through, also where 1252 has no letter for it.
  fake.text = QStringLiteral(u"日本");
  ClipboardAppendText("\xB0", false);
  // Compared as Unicode, since the 1252 log has no letters for the old text.
  EXPECT_EQ(*fake.text, QStringLiteral(u"日本°"));
}

class CopyResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs its application object before any widget is built.
    OffscreenApplication();
    ResetCoordinateState();
    State().Laenge = 7.1234567;
    State().Breite = 51.5;
    State().Hoehe = 123.4;
    State().Gueltig = true;
    dialog = std::make_unique<ExtendedDialog>(nullptr, "");
    dialog->show();
  }

  void Copy(const char* name, const char* country) const {
    qobject_cast<QLineEdit*>(dialog->Item(kIdOrtsName))->setText(QString::fromUtf8(name));
    qobject_cast<QLineEdit*>(dialog->Item(kIdLand))->setText(QString::fromUtf8(country));
    QTest::mouseClick(qobject_cast<QAbstractButton*>(dialog->Item(kIdZwischenablage)),
                      Qt::LeftButton);
  }

  // Declared before the dialog, so it is destroyed after it.
  RecordingMessageUi ui;
  std::unique_ptr<ExtendedDialog> dialog;
};

TEST_F(CopyResultsTest, PutsTheFirstLineAndAppendsTheOthersThenEnds) {
  FakeClipboard fake;
  fake.text = QStringLiteral("vorher");
  Copy(" Berlin  ", "Deutschland ");
  EXPECT_EQ(State().OrtsName, "Berlin");
  EXPECT_EQ(State().Land, "Deutschland");
  const std::vector<std::string> lines = ReportLines(State());
  // Fatal on a mismatch, because the loop below indexes puts by line number.
  ASSERT_EQ(fake.puts.size(), lines.size());
  std::string expected = lines[0];
  EXPECT_EQ(fake.puts[0], expected);  // the first line replaces what was there
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Each put carries the whole text so far, not just the new line.
    expected += "\n" + lines[i];
    EXPECT_EQ(fake.puts[i], expected) << i;
  }
  EXPECT_EQ(fake.puts.back(), ReportText(State()));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), 0);
}

TEST_F(CopyResultsTest, AnEmptyNameStaysEmpty) {
  FakeClipboard fake;
  Copy("", "");
  EXPECT_EQ(State().OrtsName, "");
  EXPECT_EQ(fake.puts.front(), " \n");
}

// The real clipboard, where the platform has one that works in-process.
TEST_F(CopyResultsTest, QtClipboardCarriesTheReport) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(QStringLiteral("probe"));
  if (clipboard->text() != QStringLiteral("probe")) GTEST_SKIP() << "no clipboard here";
  // Removes the probe, so text found later comes from the copy.
  clipboard->clear();
  // The name is UTF-8 for Großenhain; \237 is octal because the e after it would extend a hex
  // escape.
  Copy("Gro\xC3\237enhain", "");
  EXPECT_EQ(Utf8ToCp1252(clipboard->text().toStdString()), ReportText(State()));
  EXPECT_TRUE(clipboard->mimeData()->hasText());
}

}  // namespace
}  // namespace vermatik
