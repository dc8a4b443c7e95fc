#include "widgets/dialog_form.h"

#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "widgets/desktop_font.h"
#include "widgets/form_drawing.h"
#include "widgets/frame_box.h"
#include "widgets/qt_text.h"
#include "widgets/single_line_edit.h"
#include "widgets/switches.h"

namespace vermatik {
namespace {

int MulDivRounded(int units, int base, int divisor) {
  return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}

Qt::Alignment TextAlignment(unsigned flags) {
  if ((flags & kRightAligned) != 0) return Qt::AlignRight;
  if ((flags & kCentred) != 0) return Qt::AlignHCenter;
  return Qt::AlignLeft;
}

QWidget* MakeControl(QDialog& dialog, const ControlSpec& entry,
                     const std::function<void(int)>& onCommand) {
  const QString text = ToQt(entry.text);
  const int id = entry.id;
  switch (entry.kind) {
    case ControlKind::kPushButton:
    case ControlKind::kDefaultPushButton: {
      auto* button = new QPushButton(text, &dialog);
      button->setAutoDefault(false);
      button->setDefault(entry.kind == ControlKind::kDefaultPushButton);
      QObject::connect(button, &QPushButton::clicked, &dialog, [onCommand, id] { onCommand(id); });
      return button;
    }
    case ControlKind::kMarkButton:
    case ControlKind::kCheckBox: {
      QAbstractButton* button = nullptr;
      if (entry.kind == ControlKind::kMarkButton) {
        button = new MarkButton(text, &dialog);
      } else {
        button = new QCheckBox(text, &dialog);
      }
      QObject::connect(button, &QAbstractButton::clicked, &dialog,
                       [onCommand, id] { onCommand(id); });
      return button;
    }
    case ControlKind::kEdit: {
      auto* edit = new SingleLineEdit(text, &dialog);
      edit->setFrame(true);
      edit->setAlignment(TextAlignment(entry.flags) | Qt::AlignVCenter);
      edit->setReadOnly((entry.flags & kReadOnly) != 0);
      edit->setCursorPosition(0);
      return edit;
    }
    case ControlKind::kGroupBox: {
      return new FrameBox(text, &dialog);
    }
    case ControlKind::kLabel:
      break;
  }
  auto* label = new QLabel(text, &dialog);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(TextAlignment(entry.flags) | Qt::AlignTop);
  return label;
}

QPoint FormOrigin(const QDialog& dialog) {
  if (const QWidget* parent = dialog.parentWidget()) return parent->mapToGlobal(QPoint(0, 0));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    return screen->geometry().topLeft();
  }
  return QPoint(0, 0);
}

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int alphabet = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  DialogBaseUnits base;
  base.charWidth = std::max(1, (alphabet / 26 + 1) / 2);
  base.charHeight = std::max(1, metrics.height());
  return base;
}

int HorizontalPixels(int units, DialogBaseUnits base) {
  return MulDivRounded(units, base.charWidth, 4);
}

int VerticalPixels(int units, DialogBaseUnits base) {
  return MulDivRounded(units, base.charHeight, 8);
}

QRect ToPixels(int x, int y, int width, int height, DialogBaseUnits base) {
  return QRect(HorizontalPixels(x, base), VerticalPixels(y, base), HorizontalPixels(width, base),
               VerticalPixels(height, base));
}

QWidget* FormControls::Find(int id) const {
  const auto it = byId_.find(id);
  return it != byId_.end() ? it->second : nullptr;
}

namespace {

// A frame line that runs along a label's top is clear of the label's text at the usual sizes,
// where the face's ascent leaves room above its tallest glyph; in larger sizes a tall glyph
// (the degree sign) can reach it. Such a label moves down past the line, by a line's width at
// most.
void LowerLabelsBelowLines(const FormSpec& form, const FormControls& controls) {
  const FormDrawing drawing = DrawingOf(form, controls);
  for (const DrawnText& text : drawing.texts) {
    if (qobject_cast<const QLabel*>(text.control) == nullptr) continue;
    int lower = 0;
    for (const DrawnLine& line : drawing.lines) {
      if (line.control == text.control || !line.area.intersects(text.ink)) continue;
      if (line.area.top() > text.ink.top()) continue;  // through the text: no move mends it
      lower = std::max(lower, line.area.bottom() + 1 - text.ink.top());
    }
    if (lower == 0) continue;
    for (QWidget* control : controls.InOrder()) {
      if (control == text.control) control->move(control->x(), control->y() + lower);
    }
  }
}

// Puts the form and its controls where the table says, in the given units. A switch group
// covers its switches.
void Place(QDialog& dialog, const FormSpec& form, const FormControls& controls,
           DialogBaseUnits base) {
  dialog.setFixedSize(HorizontalPixels(form.width, base), VerticalPixels(form.height, base));
  const std::vector<QWidget*>& widgets = controls.InOrder();
  std::unordered_map<const QWidget*, QRect> inWindow;
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    const ControlSpec& entry = form.controls[i];
    QRect box = ToPixels(entry.x, entry.y, entry.width, entry.height, base);
    if (entry.kind == ControlKind::kLabel) {
      box.setHeight(std::max(box.height(), widgets[i]->fontMetrics().height()));
    }
    inWindow[widgets[i]] = box;
  }
  for (const FormControls::SwitchGroupWidgets& group : controls.SwitchGroups()) {
    inWindow[group.group] = inWindow[group.switches[0]] | inWindow[group.switches[1]];
  }
  // Containers first, as a child's place is relative to its container's.
  const auto place = [&](QWidget* widget) {
    QRect box = inWindow[widget];
    QWidget* container = widget->parentWidget();
    if (container != &dialog) box.translate(-inWindow[container].topLeft());
    widget->setGeometry(box);
  };
  for (QWidget* widget : widgets) {
    if (qobject_cast<FrameBox*>(widget) != nullptr) place(widget);
  }
  for (const FormControls::SwitchGroupWidgets& group : controls.SwitchGroups()) place(group.group);
  for (QWidget* widget : widgets) {
    if (qobject_cast<FrameBox*>(widget) == nullptr) place(widget);
  }
  LowerLabelsBelowLines(form, controls);
}

// The smallest units, from the font's own on, in which the form draws cleanly. Larger units
// are tried in order of the window's area; each axis grows by half of the font's unit at most,
// where a form that still has faults keeps the units with the fewest.
DialogBaseUnits ChooseUnits(QDialog& dialog, const FormSpec& form, const FormControls& controls,
                            DialogBaseUnits font) {
  std::vector<DialogBaseUnits> candidates;
  for (int w = font.charWidth; w <= font.charWidth + font.charWidth / 2; ++w) {
    for (int h = font.charHeight; h <= font.charHeight + font.charHeight / 2; ++h) {
      candidates.push_back({w, h});
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](DialogBaseUnits a, DialogBaseUnits b) {
    return a.charWidth * a.charHeight < b.charWidth * b.charHeight;
  });
  DialogBaseUnits best = font;
  std::size_t fewest = static_cast<std::size_t>(-1);
  for (const DialogBaseUnits base : candidates) {
    Place(dialog, form, controls, base);
    const std::size_t faults = LayoutFaults(DrawingOf(form, controls)).size();
    if (faults < fewest) {
      fewest = faults;
      best = base;
    }
    if (faults == 0) break;
  }
  return best;
}

}  // namespace

// Makes each control the child of the switch group it belongs to, else of the smallest group
// box whose table rectangle holds its own; a switch group goes into a group box likewise.
void Nest(QDialog& dialog, const FormSpec& form, FormControls& controls) {
  const auto units = [](const ControlSpec& entry) {
    return QRect(entry.x, entry.y, entry.width, entry.height);
  };
  const std::vector<QWidget*>& widgets = controls.inOrder_;
  std::unordered_map<int, QRect> unitsOf;
  for (const ControlSpec& entry : form.controls) {
    if (entry.id != kNoId) unitsOf.emplace(entry.id, units(entry));
  }
  const auto frameOf = [&](QRect inner) -> QWidget* {
    QWidget* frame = &dialog;
    long long area = -1;
    for (std::size_t i = 0; i < widgets.size(); ++i) {
      const QRect outer = units(form.controls[i]);
      const long long size = static_cast<long long>(outer.width()) * outer.height();
      if (form.controls[i].kind != ControlKind::kGroupBox || !outer.contains(inner)) continue;
      if (area < 0 || size < area) {
        frame = widgets[i];
        area = size;
      }
    }
    return frame;
  };
  std::unordered_map<const QWidget*, QWidget*> groupOf;
  for (const SwitchPair& pair : form.switchGroups) {
    QWidget* first = controls.Find(pair.ids[0]);
    QWidget* second = controls.Find(pair.ids[1]);
    if (first == nullptr || second == nullptr || first == second) continue;
    auto* group =
        new SwitchGroup(ToQt(pair.name), frameOf(unitsOf[pair.ids[0]] | unitsOf[pair.ids[1]]));
    controls.switchGroups_.push_back({group, {first, second}});
    groupOf[first] = group;
    groupOf[second] = group;
  }
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    if (form.controls[i].kind == ControlKind::kGroupBox) continue;
    const auto group = groupOf.find(widgets[i]);
    QWidget* parent = group != groupOf.end() ? group->second : frameOf(units(form.controls[i]));
    if (parent != &dialog) widgets[i]->setParent(parent);
  }
}

FormControls BuildForm(QDialog& dialog, const FormSpec& form, std::function<void(int)> onCommand) {
  if (!form.font.family.empty() || form.font.pointSize > 0 || form.font.bold) {
    QFont font = dialog.font();
    if (!form.font.family.empty()) font.setFamily(ToQt(form.font.family));
    if (form.font.pointSize > 0) {
      font.setPointSizeF(FormPointSize(form.font.pointSize, DesktopPointSize()));
    }
    font.setBold(form.font.bold);
    dialog.setFont(font);
  }
  FormControls controls;

  dialog.setWindowTitle(ToQt(form.caption));
  Qt::WindowFlags flags = (form.minimizeBox ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (form.minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  dialog.setWindowFlags(flags);
  dialog.setSizeGripEnabled(false);

  QWidget* previousFocusable = nullptr;
  struct Group {
    QWidget* control;
    int y, x;  // its top left, dialog units
  };
  std::vector<Group> groups;
  for (const ControlSpec& entry : form.controls) {
    QWidget* control = MakeControl(dialog, entry, onCommand);
    if (!entry.accessibleName.empty()) control->setAccessibleName(ToQt(entry.accessibleName));
    controls.inOrder_.push_back(control);
    if (entry.id != kNoId) controls.byId_.emplace(entry.id, control);
    if (entry.kind == ControlKind::kDefaultPushButton && controls.defaultId_ == kIdOk) {
      controls.defaultId_ = entry.id;
    }
    if (entry.kind == ControlKind::kGroupBox) groups.push_back({control, entry.y, entry.x});
    if (control->focusPolicy() != Qt::NoFocus) {
      if (previousFocusable != nullptr) QWidget::setTabOrder(previousFocusable, control);
      previousFocusable = control;
    }
  }
  // A group box comes late in a table but frames earlier controls: it goes beneath them.
  // Lowered from the last one up, the group boxes end in the window's order, from top to
  // bottom and, side by side, from left to right: the order in which a screen reader goes
  // through them.
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    return a.y != b.y ? a.y > b.y : a.x > b.x;
  });
  for (const Group& group : groups) group.control->lower();
  Nest(dialog, form, controls);

  controls.base_ = ChooseUnits(dialog, form, controls, BaseUnitsOf(dialog.font()));
  Place(dialog, form, controls, controls.base_);
  dialog.move(FormOrigin(dialog) + QPoint(HorizontalPixels(form.x, controls.base_),
                                          VerticalPixels(form.y, controls.base_)));
  return controls;
}

QString ControlText(const QWidget* control) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(control)) return group->title();
  return QString();
}

void SetControlText(QWidget* control, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(text);
    edit->setCursorPosition(0);  // the start stays in view, as after WM_SETTEXT
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setTitle(text);
  }
}

}  // namespace vermatik
