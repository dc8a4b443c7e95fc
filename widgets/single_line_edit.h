#pragma once

// The forms' edit field. It holds one line, as a single-line edit of the desktop the program
// came from did: of text pasted (keyboard, context menu, middle click) or dropped into it only
// the first line is inserted. A QLineEdit would keep the line breaks and show them as blanks.

#include <QLineEdit>
#include <QString>

namespace vermatik {

class SingleLineEdit final : public QLineEdit {
 public:
  explicit SingleLineEdit(const QString& text, QWidget* parent = nullptr);

 private:
  void KeepFirstInsertedLine(const QString& edited);

  QString before_;  // the text before the user's latest edit
};

}  // namespace vermatik
