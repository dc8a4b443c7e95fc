/*
 * Installs a Qt message handler that prints fatal messages on standard error and drops the others,
 * unless QT_LOGGING_RULES is set.
 */
#include "app/qt_messages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace vermatik {
namespace {

void KeepOnlyFatal(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) return;
  std::fprintf(stderr, "vermatik: %s\n", qUtf8Printable(message));
  std::fflush(stderr);
}

}  // namespace

void FilterQtMessages() {
  // Even an empty value counts as set.
  if (std::getenv("QT_LOGGING_RULES") != nullptr) return;
  qInstallMessageHandler(&KeepOnlyFatal);
}

}  // namespace vermatik
