#pragma once

// Screenshots for checks by eye: a widget rendered off screen into a PNG file.

#include <QString>

class QWidget;

namespace vermatik {

// Renders widget with its children (QWidget::grab) and saves it as PNG; false on failure.
bool SaveWidgetPng(QWidget& widget, const QString& path);

}  // namespace vermatik
