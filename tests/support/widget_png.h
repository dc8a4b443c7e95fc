#pragma once

// Screenshots: a widget rendered off screen into a PNG file (tools/screenshots/).

#include <QString>

class QWidget;

namespace vermatik {

// Renders widget with its children (QWidget::grab) and saves it as PNG; false on failure.
bool SaveWidgetPng(QWidget& widget, const QString& path);

}  // namespace vermatik
