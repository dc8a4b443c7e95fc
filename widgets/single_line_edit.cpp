#include "widgets/single_line_edit.h"

#include <algorithm>

namespace vermatik {
namespace {

// The index of the first CR or LF; -1 when there is none.
qsizetype FirstLineBreak(const QString& text) {
  const auto found =
      std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
  return found == text.end() ? -1 : found - text.begin();
}

}  // namespace

SingleLineEdit::SingleLineEdit(const QString& text, QWidget* parent)
    : QLineEdit(text, parent), before_(text) {
  connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
    if (FirstLineBreak(now) < 0) before_ = now;
  });
  connect(this, &QLineEdit::textEdited, this, &SingleLineEdit::KeepFirstInsertedLine);
}

// Every way of inserting text ends in textEdited with the whole new text and the caret right
// after the inserted part. What follows the caret is the end of the text before; the inserted
// part starts where the two texts stop sharing their beginning (or earlier, which keeps the
// same text: the old characters it takes in stand before the first line break). The text
// before held no line break, so every break is in the inserted part.
void SingleLineEdit::KeepFirstInsertedLine(const QString& edited) {
  if (FirstLineBreak(edited) < 0) return;
  const qsizetype caret = cursorPosition();
  const qsizetype kept = edited.size() - caret;  // the end of the text before
  qsizetype start = 0;
  const qsizetype limit = std::max<qsizetype>(0, std::min(caret, before_.size() - kept));
  while (start < limit && before_[start] == edited[start]) ++start;
  const QString inserted = edited.mid(start, caret - start);
  // Replacing the inserted part keeps the edit in the field's undo history.
  setSelection(static_cast<int>(start), static_cast<int>(inserted.size()));
  insert(inserted.left(FirstLineBreak(inserted)));
}

}  // namespace vermatik
