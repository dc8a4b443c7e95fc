/*
 * Compares the Qt platform name, exactly and case-sensitively, with two fixed names; an empty name
 * matches neither.
 */
#include "widgets/unseen_platform.h"

#include <QGuiApplication>
#include <QString>

namespace vermatik {

bool IsUnseenPlatform(const QString& name) {
  return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

bool WindowsAreUnseen() { return IsUnseenPlatform(QGuiApplication::platformName()); }

}  // namespace vermatik
