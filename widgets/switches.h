#pragma once

// The forms' switches: radio-button look-alikes whose marks only the program sets, and the
// group that holds the two switches of one choice (east or west, north or south). A screen
// reader hears each switch as the radio button it looks like, with its mark, and the choice
// as a group of its name.

#include <QRadioButton>
#include <QString>
#include <QWidget>

namespace vermatik {

// A click reports the command (clicked) and changes nothing: auto-exclusive off, the mark
// never follows the click.
class MarkButton final : public QRadioButton {
  Q_OBJECT

 public:
  MarkButton(const QString& text, QWidget* parent);

 protected:
  void nextCheckState() override {}
};

// Draws nothing; its accessible role is a grouping's, its accessible name the name given.
class SwitchGroup final : public QWidget {
  Q_OBJECT

 public:
  SwitchGroup(const QString& name, QWidget* parent);
};

}  // namespace vermatik
