#include "tests/support/offscreen_app.h"

#include <QApplication>
#include <QByteArray>

namespace vermatik {

QApplication& OffscreenApplication() {
  static int argc = 1;
  static char name[] = "vermatik-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: at exit it would outlive input devices that QTest has already dropped.
  static QApplication* const app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace vermatik
