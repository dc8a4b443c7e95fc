// The forms, the message boxes and the console at the desktop's general font size, set the way
// a desktop sets it: through Qt's platform theme (Debian's qt6ct, its settings in the test's
// own XDG_CONFIG_HOME). A theme is read once, when the application starts, so each size runs
// in a child process with an application of its own.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <cmath>
#include <limits>
#include <string>

#include "app/console_window.h"
#include "dialogs/erweitert_form.h"
#include "dialogs/form_font.h"
#include "dialogs/vermatik_form.h"
#include "tests/forked.h"
#include "tests/scratch_dir.h"
#include "tests/support/recording_console.h"
#include "widgets/desktop_font.h"
#include "widgets/field_dialog.h"
#include "widgets/form_drawing.h"

namespace vermatik {
namespace {

TEST(FormPointSize, KeepsTheFormsSizeOnUsualDesktopsAndGrowsAboveThem) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const struct {
    double desktop;
    double form;
  } kCases[] = {
      {0, 9},     {6, 9},     {9, 9},
      {10, 9},    {11, 9},    {11.5, 10.35},
      {12, 10.8}, {16, 14.4}, {20, 18},
      {40, 36},   {41, 36},   {1e300, 36},
      {kInf, 36}, {-kInf, 9}, {std::numeric_limits<double>::quiet_NaN(), 9},
  };
  for (const auto& c : kCases) {
    EXPECT_DOUBLE_EQ(FormPointSize(kFormFont.pointSize, c.desktop), c.form) << c.desktop;
  }
}

class DesktopFontTest : public ScratchDirTest {
 protected:
  // qt6ct's settings: the general font in size points, the fixed font in 9 points, which the
  // console does not take: its rows keep to the general size, as the boxes and forms do.
  void SetDesktopFont(int points) {
    std::filesystem::create_directories(dir_ + "/qt6ct");
    WriteBytes(dir_ + "/qt6ct/qt6ct.conf",
               "[Fonts]\n"
               "general=\"DejaVu Sans," +
                   std::to_string(points) +
                   ",-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n"
                   "fixed=\"DejaVu Sans Mono,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n");
  }
};

TEST_F(DesktopFontTest, FormsBoxesAndConsoleFollowTheThemesGeneralFont) {
  const struct {
    int desktop;
    // The main window's width and height, exactly or (0) about desktop / 10 times today's.
    int width, height;
    int extendedWidth, extendedHeight;
  } kCases[] = {
      {10, 734, 394, 385, 357},  // today's size, pixel for pixel
      {11, 734, 394, 385, 357},
      {16, 0, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SetDesktopFont(c.desktop);
    RunForked("the application on a " + std::to_string(c.desktop) + " pt desktop", [&] {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("QT_QPA_PLATFORMTHEME", "qt6ct", 1);
      int argc = 1;
      char name[] = "desktop_font_test";
      char* argv[] = {name, nullptr};
      QApplication application(argc, argv);
      ASSERT_EQ(QApplication::font().pointSizeF(), c.desktop)
          << "qt6ct's theme did not load (packages.txt [test] names qt6ct)";

      FieldDialog main(VermatikForm());
      FieldDialog extended(ErweitertForm(), &main);
      for (const FieldDialog* dialog : {&main, &extended}) {
        EXPECT_EQ(dialog->font().family(), "DejaVu Sans Condensed");
        EXPECT_DOUBLE_EQ(dialog->font().pointSizeF(),
                         FormPointSize(kFormFont.pointSize, c.desktop));
      }
      for (const std::string& fault : LayoutFaults(DrawingOf(VermatikForm(), main.Controls())))
        ADD_FAILURE() << fault;
      for (const std::string& fault : LayoutFaults(DrawingOf(ErweitertForm(), extended.Controls())))
        ADD_FAILURE() << fault;
      if (c.width != 0) {
        EXPECT_EQ(main.size(), QSize(c.width, c.height));
        EXPECT_EQ(extended.size(), QSize(c.extendedWidth, c.extendedHeight));
      } else {
        const double growth = c.desktop / kDesktopPointsOfFormSize;
        EXPECT_NEAR(main.width() / 734.0, growth, 0.05 * growth) << main.width();
        EXPECT_NEAR(main.height() / 394.0, growth, 0.05 * growth) << main.height();
      }

      QMessageBox box(QMessageBox::Critical, "FEHLER", "Bitte Ziffern eingeben!");
      EXPECT_EQ(box.font().pointSizeF(), c.desktop);
      RecordingConsole out;
      ConsoleWindow console(out, ConsoleWindow::Window::kAlways);
      console.WriteLine("Datei nicht gefunden: Geo.dat");
      ASSERT_NE(console.View(), nullptr);
      EXPECT_EQ(console.View()->font().pointSizeF(), c.desktop);
      console.DestroyWindow();
    });
  }
}

}  // namespace
}  // namespace vermatik
