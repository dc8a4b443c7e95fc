#include "app/console_window.h"

#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "tests/support/offscreen_app.h"
#include "tests/support/recording_console.h"

namespace vermatik {
namespace {

class ConsoleWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { OffscreenApplication(); }

  static QString Shown(const ConsoleWindow& console) {
    return console.View()->document()->toPlainText();
  }

  RecordingConsole out_;
};

TEST_F(ConsoleWindowTest, OpensAtTheFirstText) {
  ConsoleWindow console(out_, ConsoleWindow::Window::kAlways);
  EXPECT_EQ(console.View(), nullptr);
  console.Flush();
  EXPECT_EQ(console.View(), nullptr);
  console.WriteLine("Datei nicht gefunden: Geo.dat");
  ASSERT_NE(console.View(), nullptr);
  EXPECT_TRUE(console.View()->isReadOnly());
  console.Flush();
  EXPECT_EQ(Shown(console), "Datei nicht gefunden: Geo.dat\n");
  EXPECT_EQ(out_.Text(), "Datei nicht gefunden: Geo.dat\n");
}

// The echoed input part has no line end; the data line goes on in the same line, however the
// pushes into the window fall between the two.
TEST_F(ConsoleWindowTest, KeepsAnUnfinishedLineOpen) {
  ConsoleWindow console(out_, ConsoleWindow::Window::kAlways);
  console.Write("       50.0000        7.0000 > ");
  console.Flush();
  console.WriteLine("     2571.6864     5540.7588");
  console.Write("\xC4nderung");  // 1252 A-umlaut
  console.Flush();
  EXPECT_EQ(Shown(console),
            QString::fromUtf8("       50.0000        7.0000 >      2571.6864     5540.7588\n"
                              "\xC3\x84nderung"));
  EXPECT_EQ(out_.Text(),
            "       50.0000        7.0000 >      2571.6864     5540.7588\n\xC4nderung");
  EXPECT_EQ(console.View()->document()->blockCount(), 2);
}

// More lines than the scroll-back: the window holds the last ones, in order, and the text
// console gets every one. The counts sit around the points where pending text is cut.
TEST_F(ConsoleWindowTest, KeepsABoundedScrollBack) {
  constexpr int kKept = ConsoleWindow::kScrollBackLines;
  for (const int lines : {kKept - 1, kKept, 2 * kKept - 1, 2 * kKept, 5 * kKept + 17}) {
    SCOPED_TRACE(lines);
    RecordingConsole out;
    ConsoleWindow console(out, ConsoleWindow::Window::kAlways);
    std::string expectedOut;
    for (int i = 1; i <= lines; ++i) {
      const std::string line = "line " + std::to_string(i);
      console.Write(line);
      console.EndLine();
      expectedOut += line + '\n';
      if (i % 4567 == 0) console.Flush();
    }
    console.Write("last");
    console.Flush();
    EXPECT_EQ(out.Text(), expectedOut + "last");

    // Every line plus the unfinished one, as far as the scroll-back reaches.
    const QTextDocument& shown = *console.View()->document();
    const int blocks = std::min(lines + 1, kKept);
    ASSERT_EQ(shown.blockCount(), blocks);
    const int firstKept = lines + 2 - blocks;
    EXPECT_EQ(shown.lastBlock().text(), "last");
    for (QTextBlock block = shown.firstBlock(); block != shown.lastBlock(); block = block.next()) {
      ASSERT_EQ(block.text(), QString("line %1").arg(firstKept + block.blockNumber()));
    }
  }
}

// The console goes beside the program's windows: on the first free side where it fits whole,
// else on the largest one, shrunk (not below its minimum).
TEST(ConsolePlacement, KeepsTheWindowsInSight) {
  const QRect screen(0, 0, 1920, 1080);
  const QSize wanted(600, 440);
  const QSize minimum(300, 150);
  const struct {
    QRect inSight;
    QRect expected;
  } kCases[] = {
      // The main window at its place: the console to its right, level with it.
      {{25, 39, 430, 420}, {463, 39, 600, 440}},
      // Main window and extended dialog ("Go!"): right of both.
      {QRect(25, 39, 430, 420) | QRect(263, 108, 390, 380), {661, 39, 600, 440}},
      // A window at the right edge: below it, as near its left edge as the screen lets it.
      {{1400, 20, 500, 400}, {1320, 428, 600, 440}},
      // Near the bottom right: to its left.
      {{1000, 600, 900, 470}, {392, 600, 600, 440}},
  };
  for (const auto& c : kCases) {
    const QRect place = ConsolePlacement(screen, c.inSight, wanted, minimum);
    EXPECT_EQ(place, c.expected) << c.inSight.x() << "," << c.inSight.y();
    EXPECT_FALSE(place.intersects(c.inSight));
    EXPECT_TRUE(screen.contains(place));
  }
  // A small screen, as high as the main window with a few rows beneath it: the console keeps
  // its width below the window, with fewer rows.
  const QRect mainWindow(25, 39, 422, 394);
  for (const auto& [small, expected] :
       {std::pair{QRect(0, 0, 800, 600), QRect(25, 441, 600, 159)},
        // The console's columns at 1024 x 768 beside the main window as it opens.
        std::pair{QRect(0, 0, 1024, 768), QRect(25, 441, 600, 327)}}) {
    const QRect place = ConsolePlacement(small, mainWindow, wanted, minimum);
    EXPECT_EQ(place, expected) << small.height();
    EXPECT_FALSE(place.intersects(mainWindow));
    EXPECT_TRUE(small.contains(place));
  }
  // Too low for the console's fewest rows anywhere beside the windows: it keeps its columns and
  // its fewest rows at the screen's bottom, over the windows' lower edge; it never narrows.
  const struct {
    QRect screen;
    QRect inSight;
    QSize wanted;
    QSize minimum;
    QRect expected;
  } kCramped[] = {
      {{0, 0, 800, 560}, mainWindow, wanted, minimum, {25, 410, 600, 150}},
      // A 16 pt desktop on 1600 x 1000: 80 columns of its fixed face, the main window and the
      // extended dialog after "Go!" leaving 192 pixels below them and 784 to their right.
      {{0, 0, 1600, 1000},
       QRect(25, 39, 783, 619) | QRect(120, 200, 625, 600),
       {1062, 640},
       {540, 220},
       {25, 780, 1062, 220}},
  };
  for (const auto& c : kCramped) {
    const QRect place = ConsolePlacement(c.screen, c.inSight, c.wanted, c.minimum);
    EXPECT_EQ(place, c.expected) << c.screen.width();
    EXPECT_TRUE(c.screen.contains(place));
  }
  const QRect small(0, 0, 800, 600);
  // No room anywhere: no smaller than the minimum, and on the screen.
  const QRect full = ConsolePlacement(small, QRect(0, 0, 800, 600), wanted, minimum);
  EXPECT_GE(full.width(), minimum.width());
  EXPECT_GE(full.height(), minimum.height());
  EXPECT_TRUE(small.contains(full));
}

TEST_F(ConsoleWindowTest, OpensBesideTheMainWindow) {
  QWidget mainWindow;
  mainWindow.setGeometry(25, 39, 300, 250);
  mainWindow.show();
  ConsoleWindow console(out_, ConsoleWindow::Window::kAlways);
  console.WriteLine("Datei nicht gefunden: Geo.dat");
  ASSERT_NE(console.View(), nullptr);
  EXPECT_FALSE(console.View()->frameGeometry().intersects(mainWindow.frameGeometry()))
      << console.View()->frameGeometry().x() << "," << console.View()->frameGeometry().y();
  EXPECT_TRUE(
      console.View()->screen()->availableGeometry().contains(console.View()->frameGeometry()));
}

// Lines of the console's full width show whole beside the vertical scroll bar, with no
// horizontal one along the window's bottom (the face's advance is a fraction of a pixel more
// than a whole one); a character more scrolls.
TEST_F(ConsoleWindowTest, HasRoomForItsColumns) {
  for (const int columns : {ConsoleWindow::kColumns, ConsoleWindow::kColumns + 1}) {
    RecordingConsole out;
    ConsoleWindow console(out, ConsoleWindow::Window::kAlways);
    for (int row = 0; row < 100; ++row) console.WriteLine(std::string(columns, 'M'));
    console.Flush();
    ASSERT_TRUE(console.View()->verticalScrollBar()->isVisible());
    const QScrollBar& sideways = *console.View()->horizontalScrollBar();
    EXPECT_EQ(sideways.maximum() > 0, columns > ConsoleWindow::kColumns) << columns;
  }
}

TEST_F(ConsoleWindowTest, OpensNoWindowOffscreen) {
  ConsoleWindow console(out_);
  console.WriteLine("Datei nicht gefunden: Geo.dat");
  console.Flush();
  EXPECT_EQ(console.View(), nullptr);
  EXPECT_EQ(out_.Text(), "Datei nicht gefunden: Geo.dat\n");
}

TEST_F(ConsoleWindowTest, TextAfterTheWindowIsGoneStillReachesTheConsole) {
  ConsoleWindow console(out_, ConsoleWindow::Window::kAlways);
  console.WriteLine("one");
  ASSERT_NE(console.View(), nullptr);
  console.DestroyWindow();
  EXPECT_EQ(console.View(), nullptr);
  console.WriteLine("two");
  EXPECT_EQ(console.View(), nullptr);
  EXPECT_EQ(out_.Text(), "one\ntwo\n");
}

}  // namespace
}  // namespace vermatik
