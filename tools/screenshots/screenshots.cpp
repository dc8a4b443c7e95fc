// The screenshots of the README (doc/): both windows on Qt's offscreen platform, filled as
// the README's worked examples describe them, written as PNG files into the directory given.
// tools/screenshots.sh builds and runs it; a message box on the way is an error, never shown.

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "dialogs/erweitert_form.h"
#include "dialogs/extended_dialog.h"
#include "dialogs/main_dialog.h"
#include "dialogs/vermatik_form.h"
#include "state/coordinate_state.h"
#include "tests/support/offscreen_app.h"
#include "tests/support/recording_message_ui.h"
#include "tests/support/widget_png.h"

namespace vermatik {
namespace {

bool Save(QWidget& window, const QString& path) {
  const bool saved = SaveWidgetPng(window, path);
  std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "cannot write",
               path.toLocal8Bit().constData());
  return saved;
}

// Frankfurt am Main in degrees, minutes and seconds, converted by the left arrow button.
bool MainWindow(const QString& path) {
  ResetCoordinateState();
  MainDialog dialog("");
  dialog.show();
  for (const auto& [id, text] :
       {std::pair{kIdLaengeGrad, "8"}, std::pair{kIdLaengeMinuten, "40"},
        std::pair{kIdLaengeSekunden, "56.2"}, std::pair{kIdBreiteGrad, "50"},
        std::pair{kIdBreiteMinuten, "6"}, std::pair{kIdBreiteSekunden, "40.5"},
        std::pair{kIdHoehe, "112"}}) {
    qobject_cast<QLineEdit*>(dialog.Item(id))->setText(QString::fromLatin1(text));
  }
  QTest::mouseClick(qobject_cast<QAbstractButton*>(dialog.Item(kIdVonGradMinSek)), Qt::LeftButton);
  return Save(dialog, path);
}

// The extended dialog after a conversion at a named place.
bool ExtendedWindow(const QString& path) {
  ResetCoordinateState();
  InitCoordinateState("");
  State().Laenge = 7.1234;
  State().Breite = 51.456;
  State().Gueltig = true;
  State().OrtsName =
      "Gro\xDF"
      "enhain";
  State().Land = "Deutschland";
  ExtendedDialog dialog(nullptr, "");
  dialog.show();
  return Save(dialog, path);
}

}  // namespace
}  // namespace vermatik

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  vermatik::OffscreenApplication();
  const vermatik::RecordingMessageUi boxes;
  const QString dir = QString::fromLocal8Bit(argv[1]);
  const bool saved = vermatik::MainWindow(dir + "/main_window.png") &&
                     vermatik::ExtendedWindow(dir + "/extended_dialog.png");
  if (!boxes.boxes.empty()) {
    std::fprintf(stderr, "a message box came up: %s\n", boxes.boxes.front().text.c_str());
    return 1;
  }
  return saved ? 0 : 1;
}
