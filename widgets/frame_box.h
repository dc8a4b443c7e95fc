#pragma once

// The group box the forms' control tables were laid out for: the title stands at the
// control's top, and the frame's top line runs through the middle of the title, broken where
// the title is. (Qt's styles put the title in a row of its own and the frame a text line
// lower, where the tables have other controls.)

#include <QGroupBox>
#include <QRect>

namespace vermatik {

class FrameBox final : public QGroupBox {
  Q_OBJECT

 public:
  using QGroupBox::QGroupBox;

  // Where the title's text is drawn, in the box's coordinates; empty without a title.
  QRect TitleRect() const;
  // The frame's outer rectangle: from the middle of the title's height to the box's bottom.
  // Its lines are two pixels wide (an etched line: shadow, then light).
  QRect FrameRect() const;
  // The title's distance from the box's left edge.
  int TitleIndent() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vermatik
