/*
 * Works out where a finished form would put its texts and lines, and tests those places against
 * each other without painting anything. DrawingOf reads each widget's present geometry, font and
 * style, so the form must be laid out before the call. It reduces them to rectangles in window
 * coordinates, which LayoutFaults then compares pair by pair. The rectangles keep borrowed widget
 * pointers, and LayoutFaults follows those of the lines for their class names, so the widgets must
 * outlive the drawing.
 */
#include "widgets/form_drawing.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "widgets/frame_box.h"
#include "widgets/qt_text.h"

namespace vermatik {
namespace {

// A line of a frame as the pixels it covers; frames are drawn two pixels wide at most.
constexpr int kLineWidth = 2;

// The four strips lie inside box. QRect's bottom() is top + height - 1, hence the + 1: with top 10
// and height 20, bottom() is 29 and the lower strip covers rows 28 and 29.
void AddOutline(std::vector<DrawnLine>& lines, const QWidget* control, QRect box) {
  lines.push_back({control, QRect(box.left(), box.top(), box.width(), kLineWidth)});
  lines.push_back(
      {control, QRect(box.left(), box.bottom() + 1 - kLineWidth, box.width(), kLineWidth)});
  lines.push_back({control, QRect(box.left(), box.top(), kLineWidth, box.height())});
  lines.push_back(
      {control, QRect(box.right() + 1 - kLineWidth, box.top(), kLineWidth, box.height())});
}

// The text's ink with its advance box's top left at origin.
QRect InkAt(const QFontMetrics& metrics, const QString& text, QPoint origin) {
  // tightBoundingRect measures from the baseline, so ink above it has a negative top; adding the
  // ascent makes it count from the line's top. Ink top -9, ascent 12 and origin y 20 give 23.
  return metrics.tightBoundingRect(text).translated(origin.x(), origin.y() + metrics.ascent());
}

// Where a button's style puts its label: the contents rectangle, in the button's coordinates.
QRect ButtonContents(const QAbstractButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.rect = QRect(QPoint(0, 0), button.size());
  option.text = button.text();
  // Radio contents serve every button that is neither a push button nor a check box.
  QStyle::SubElement contents = QStyle::SE_RadioButtonContents;
  if (qobject_cast<const QPushButton*>(&button) != nullptr) {
    contents = QStyle::SE_PushButtonContents;
  } else if (qobject_cast<const QCheckBox*>(&button) != nullptr) {
    contents = QStyle::SE_CheckBoxContents;
  }
  return button.style()->subElementRect(contents, &option, &button);
}

std::string Name(const DrawnText& text) { return "\"" + text.text.toStdString() + "\""; }

}  // namespace

FormDrawing DrawingOf(const FormSpec& form, const FormControls& controls) {
  FormDrawing drawing;
  const std::vector<QWidget*>& widgets = controls.InOrder();
  // Widget i belongs to table entry i, so both lists must keep the same order; the walk ends with
  // the shorter one.
  for (std::size_t i = 0; i < widgets.size() && i < form.controls.size(); ++i) {
    const QWidget* control = widgets[i];
    const ControlSpec& entry = form.controls[i];
    const QFontMetrics metrics = control->fontMetrics();
    // In the window's coordinates: a control may lie in a group box or a switch group.
    const QRect box(control->mapTo(control->window(), QPoint(0, 0)), control->size());
    if (const auto* frame = qobject_cast<const FrameBox*>(control)) {
      const QRect title = frame->TitleRect().translated(box.topLeft());
      const QRect outline = frame->FrameRect().translated(box.topLeft());
      AddOutline(drawing.lines, control, outline);
      if (!title.isEmpty()) {
        drawing.texts.push_back({control, frame->title(),
                                 InkAt(metrics, frame->title(), title.topLeft()), title.width(),
                                 box.width() - 2 * frame->TitleIndent()});
      }
      continue;
    }
    if (qobject_cast<const QLineEdit*>(control) != nullptr) {
      AddOutline(drawing.lines, control, box);
      continue;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
      QString text = button->text();
      text.remove(u'&');
      const QRect contents = ButtonContents(*button).translated(box.topLeft());
      const int width = metrics.horizontalAdvance(text);
      // Centred on the font's line height, not on the ink, so labels with and without descenders
      // share one baseline.
      const int top = contents.top() + (contents.height() - metrics.height()) / 2;
      const bool push = qobject_cast<const QPushButton*>(button) != nullptr;
      const int left = push ? contents.left() + (contents.width() - width) / 2 : contents.left();
      if (push) AddOutline(drawing.lines, control, box);
      if (!text.isEmpty()) {
        drawing.texts.push_back(
            {control, text, InkAt(metrics, text, QPoint(left, top)), width, contents.width()});
      }
      continue;
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
      const QString text = entry.roomFor.empty() ? label->text() : ToQt(entry.roomFor);
      if (text.isEmpty()) continue;
      const int width = metrics.horizontalAdvance(text);
      int left = box.left();
      // A text wider than its label gets a negative offset here and sticks out on both sides: 60
      // in 50 starts 5 pixels left of the box. Right alignment is tested last and wins if both
      // flags are set.
      if (label->alignment() & Qt::AlignHCenter) left += (box.width() - width) / 2;
      if (label->alignment() & Qt::AlignRight) left = box.right() + 1 - width;
      drawing.texts.push_back(
          {control, text, InkAt(metrics, text, QPoint(left, box.top())), width, box.width()});
    }
  }
  return drawing;
}

std::vector<std::string> LayoutFaults(const FormDrawing& drawing) {
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < drawing.texts.size(); ++i) {
    const DrawnText& text = drawing.texts[i];
    if (text.width > text.room) {
      faults.push_back(Name(text) + " is " + std::to_string(text.width) + " px wide in " +
                       std::to_string(text.room) + " px");
    }
    // Starting at i + 1 names each pair once and never compares a text with itself.
    for (std::size_t j = i + 1; j < drawing.texts.size(); ++j) {
      const DrawnText& other = drawing.texts[j];
      if (other.control != text.control && text.ink.intersects(other.ink)) {
        faults.push_back(Name(text) + " meets " + Name(other));
      }
    }
    for (const DrawnLine& line : drawing.lines) {
      // A control's own lines are passed over because a group title sits on its frame's top line
      // by design. The strips are tested singly, so ink over a corner of another control's outline
      // is reported twice.
      if (line.control != text.control && text.ink.intersects(line.area)) {
        faults.push_back(Name(text) + " meets a line of " +
                         line.control->metaObject()->className());
      }
    }
  }
  return faults;
}

}  // namespace vermatik
