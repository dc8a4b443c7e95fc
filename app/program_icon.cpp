#include "app/program_icon.h"

#include <QString>

#include <array>

namespace vermatik {

QIcon BuiltInIcon() {
  // The sizes tools/draw-icons.sh draws, each legible at its own size.
  constexpr std::array kSizes{16, 24, 32, 48};
  QIcon icon;
  for (const int size : kSizes) {
    icon.addFile(QStringLiteral(":/vermatik/icons/%1x%1/vermatik.png").arg(size),
                 QSize(size, size));
  }
  // Larger sizes from the drawing itself, where Qt's SVG plugin is installed.
  icon.addFile(QStringLiteral(":/vermatik/vermatik.svg"));
  return icon;
}

QIcon ProgramIcon() { return QIcon::fromTheme(QStringLiteral("vermatik"), BuiltInIcon()); }

}  // namespace vermatik
