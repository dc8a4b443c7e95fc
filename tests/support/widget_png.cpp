/*
 * Grabs the widget into memory first, so an empty grab returns false before save touches the path.
 */
#include "tests/support/widget_png.h"

#include <QPixmap>
#include <QWidget>

namespace vermatik {

bool SaveWidgetPng(QWidget& widget, const QString& path) {
  const QPixmap image = widget.grab();
  return !image.isNull() && image.save(path, "PNG");
}

}  // namespace vermatik
