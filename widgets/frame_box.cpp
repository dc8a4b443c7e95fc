#include "widgets/frame_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace vermatik {
namespace {

// Blank pixels left and right of the title, where the top line is broken.
constexpr int kTitleGap = 2;

}  // namespace

int FrameBox::TitleIndent() const { return fontMetrics().averageCharWidth(); }

QRect FrameBox::TitleRect() const {
  if (title().isEmpty()) return QRect();
  const QFontMetrics metrics = fontMetrics();
  return QRect(TitleIndent(), 0, metrics.horizontalAdvance(title()), metrics.height());
}

QRect FrameBox::FrameRect() const {
  const int top = fontMetrics().height() / 2;
  return QRect(0, top, width(), height() - top);
}

void FrameBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect frame = FrameRect();
  const QRect title = TitleRect();
  // The top line is broken behind the title; nothing is painted over the other controls.
  const int gapLeft = title.isEmpty() ? frame.left() : title.left() - kTitleGap;
  const int gapRight = title.isEmpty() ? frame.left() : title.right() + kTitleGap;
  // An etched frame: a shadow line and a light one a pixel to the lower right of it.
  const auto drawFrame = [&](QRect box, QPalette::ColorRole role) {
    painter.setPen(palette().color(role));
    painter.drawLine(box.topLeft(), QPoint(std::min(gapLeft, box.right()), box.top()));
    if (gapRight < box.right()) painter.drawLine(QPoint(gapRight, box.top()), box.topRight());
    painter.drawLine(box.topRight(), box.bottomRight());
    painter.drawLine(box.bottomRight(), box.bottomLeft());
    painter.drawLine(box.bottomLeft(), box.topLeft());
  };
  drawFrame(frame.adjusted(0, 0, -1, -1), QPalette::Mid);
  drawFrame(frame.adjusted(1, 1, 0, 0), QPalette::Light);
  if (title.isEmpty()) return;
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(title, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, this->title());
}

}  // namespace vermatik
