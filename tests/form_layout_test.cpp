// Both windows laid out in each sans-serif face the machine has among those a desktop is likely
// to use, and in a face that is not installed at all (the font system substitutes one), on
// desktops of a usual and of larger general font sizes: every text fits its control, no text
// meets another control's text or a frame line, and group frames stand where the control
// tables assume them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QString>

#include <string>
#include <vector>

#include "dialogs/erweitert_form.h"
#include "dialogs/form_font.h"
#include "dialogs/vermatik_form.h"
#include "tests/support/offscreen_app.h"
#include "widgets/field_dialog.h"
#include "widgets/form_drawing.h"
#include "widgets/frame_box.h"

namespace vermatik {
namespace {

constexpr std::string_view kFaces[] = {"DejaVu Sans", "DejaVu Sans Condensed", "Liberation Sans",
                                       "Noto Sans", "Nowhere Sans"};

struct Form {
  const char* name;
  const FormSpec& (*table)();
};
constexpr Form kForms[] = {{"VERMATIK", &VermatikForm}, {"ERWEITERT", &ErweitertForm}};

// The desktop's general font sizes: a usual one, and larger ones that the forms grow with.
constexpr double kDesktopPoints[] = {10, 13, 16, 20};

// The application font at a size, as the platform theme would give it, for one scope.
class DesktopFontSize {
 public:
  explicit DesktopFontSize(double points) : previous_(QApplication::font()) {
    QFont font = previous_;
    font.setPointSizeF(points);
    QApplication::setFont(font);
  }
  ~DesktopFontSize() { QApplication::setFont(previous_); }
  DesktopFontSize(const DesktopFontSize&) = delete;
  DesktopFontSize& operator=(const DesktopFontSize&) = delete;

 private:
  QFont previous_;
};

bool Installed(std::string_view face) {
  return QFontDatabase::families().contains(QString::fromLatin1(face.data(), face.size()));
}

TEST(FormLayout, NoTextIsClippedOrCrossedInAnyFace) {
  OffscreenApplication();
  int facesTried = 0;
  for (const std::string_view face : kFaces) {
    // The made-up face always runs: it stands for a machine without the form's own face.
    if (face != "Nowhere Sans" && !Installed(face)) continue;
    ++facesTried;
    for (const double points : kDesktopPoints) {
      const DesktopFontSize desktop(points);
      for (const Form& form : kForms) {
        FormSpec inFace = form.table();
        inFace.font.family = face;
        FieldDialog dialog(inFace);
        const std::string where = std::string(form.name) + " in " + std::string(face) + " on a " +
                                  std::to_string(static_cast<int>(points)) + " pt desktop";
        const FormDrawing drawing = DrawingOf(inFace, dialog.Controls());
        for (const std::string& fault : LayoutFaults(drawing))
          ADD_FAILURE() << where << ": " << fault;
        EXPECT_GT(drawing.texts.size(), 15u) << where;

        const DialogBaseUnits base = dialog.Controls().BaseUnits();
        const QFontMetrics metrics(dialog.font());
        std::printf("%s: %s, %d x %d px per unit (font %d x %d), window %d x %d\n", where.c_str(),
                    dialog.font().family().toStdString().c_str(), base.charWidth, base.charHeight,
                    BaseUnitsOf(dialog.font()).charWidth, metrics.height(), dialog.width(),
                    dialog.height());
        for (std::size_t i = 0; i < inFace.controls.size(); ++i) {
          const ControlSpec& entry = inFace.controls[i];
          const QWidget* control = dialog.Controls().InOrder()[i];
          // A label's text is never cut at the bottom.
          if (entry.kind == ControlKind::kLabel) {
            EXPECT_GE(control->height(), metrics.height()) << where << ": " << entry.text;
          }
          // A group box's top line runs through the middle of its title, at the table's y.
          if (const auto* frame = qobject_cast<const FrameBox*>(control)) {
            EXPECT_EQ(control->y(), VerticalPixels(entry.y, base)) << where;
            EXPECT_EQ(frame->FrameRect().top(), metrics.height() / 2) << where;
            EXPECT_EQ(frame->FrameRect().bottom(), control->height() - 1) << where;
          }
        }
      }
    }
  }
  EXPECT_GE(facesTried, 2);
}

// The program's own face is the one the package installs; with it the units are the font's own
// in width (the tables were made for a face of its proportions).
TEST(FormLayout, TheFormFaceIsInstalled) {
  OffscreenApplication();
  EXPECT_TRUE(Installed(kFormFont.family)) << "fonts-dejavu-extra missing";
}

}  // namespace
}  // namespace vermatik
