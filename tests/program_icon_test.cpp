#include "app/program_icon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStringList>

#include <gtest/gtest.h>

#include "tests/support/offscreen_app.h"

namespace vermatik {
namespace {

// True when the image has a pixel that is not fully transparent.
bool HasInk(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) return true;
    }
  }
  return false;
}

// Run from the build tree no theme knows the icon: the program's own one stands in, at every
// size drawn for panels and menus.
TEST(ProgramIcon, ThemeWithoutItFallsBackToTheBuiltInIcon) {
  OffscreenApplication();
  QIcon::setThemeSearchPaths(QStringList());
  QIcon::setFallbackSearchPaths(QStringList());
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  for (const int size : {16, 24, 32, 48}) {
    const QPixmap pixmap = icon.pixmap(size, size);
    ASSERT_FALSE(pixmap.isNull()) << size;
    EXPECT_EQ(pixmap.width(), size);
    EXPECT_TRUE(HasInk(pixmap.toImage())) << size;
  }
}

}  // namespace
}  // namespace vermatik
