#pragma once

// Where a built form draws: the ink of every text and every frame line, in the dialog's
// coordinates, worked out from the widgets' geometry, their font and their style. The form
// builder chooses its dialog units with it, so that in whatever face the form is laid out no
// text is clipped and no text meets another text or a line.

#include <QRect>
#include <QString>

#include <string>
#include <vector>

#include "widgets/dialog_form.h"

class QDialog;

namespace vermatik {

struct DrawnText {
  const QWidget* control = nullptr;
  QString text;   // as shown: without mnemonic marks
  QRect ink;      // the glyphs' tight bounds
  int width = 0;  // the text's advance
  int room = 0;   // the width the control has for it
};

struct DrawnLine {
  const QWidget* control = nullptr;
  QRect area;  // the pixels the line covers
};

struct FormDrawing {
  std::vector<DrawnText> texts;
  std::vector<DrawnLine> lines;
};

// The texts of labels, buttons and group titles (a label's sizing text where the table gives
// one, else its text), and the lines of group frames, edit fields and push buttons.
FormDrawing DrawingOf(const FormSpec& form, const FormControls& controls);

// What is wrong: a text wider than its room, a text whose ink meets another control's text or
// any line but its own control's. Empty when the form draws cleanly.
std::vector<std::string> LayoutFaults(const FormDrawing& drawing);

}  // namespace vermatik
