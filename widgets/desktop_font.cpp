#include "widgets/desktop_font.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>

#include <algorithm>

namespace vermatik {

double DesktopPointSize() {
  const QFont font = QApplication::font();
  if (font.pointSizeF() > 0) return font.pointSizeF();
  return QFontInfo(font).pointSizeF();
}

double FormPointSize(double formPoints, double desktopPoints) {
  // Written so that a size that is no number stays at the form's own size.
  if (!(desktopPoints > kLargestUsualDesktopPoints)) return formPoints;
  return formPoints * std::min(desktopPoints / kDesktopPointsOfFormSize, kLargestFormGrowth);
}

}  // namespace vermatik
