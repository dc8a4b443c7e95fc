// The screenshot tool makes the README's two pictures: it runs without a display, shows no
// box, and each picture is the one in doc/ as it stands, pixel for pixel (the fonts come from
// packages.txt, so no tolerance is needed). tools/screenshots.sh makes them byte for byte as
// committed; after a change to a window it makes them anew.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <string>

#include "program_run.h"
#include "scratch_dir.h"

namespace vermatik {
namespace {

// Pixels of made that differ from reference (both the same size), and where the first is.
::testing::AssertionResult SamePixels(const QImage& made, const QImage& reference) {
  if (made.isNull() || reference.isNull()) return ::testing::AssertionFailure() << "no PNG";
  if (made.size() != reference.size()) {
    return ::testing::AssertionFailure()
           << made.width() << "x" << made.height() << " made, " << reference.width() << "x"
           << reference.height() << " in doc/";
  }
  const QImage a = made.convertToFormat(QImage::Format_ARGB32);
  const QImage b = reference.convertToFormat(QImage::Format_ARGB32);
  long differing = 0;
  int firstX = -1;
  int firstY = -1;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      if (differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differing << " pixels differ, the first at (" << firstX << ", " << firstY << ")";
}

class ScreenshotsTest : public ScratchDirTest {};

TEST_F(ScreenshotsTest, BothPicturesOfTheReadme) {
  const Finished run = RunWithoutDisplay(
      VERMATIK_SCREENSHOTS_EXE, {dir_}, dir_, false,
      {"QT_QPA_PLATFORM=offscreen", "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir_ + "/no-bus"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* name : {"main_window.png", "extended_dialog.png"}) {
    SCOPED_TRACE(name);
    const QImage made(QString::fromStdString(dir_ + "/" + name));
    EXPECT_TRUE(SamePixels(
        made, QImage(QString::fromStdString(std::string(VERMATIK_DOC_DIR) + "/" + name))));
  }
}

}  // namespace
}  // namespace vermatik
