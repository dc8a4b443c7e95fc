#pragma once

// The refusal shared by the extended dialog's commands that work on the current position.

class QDialog;

namespace vermatik {

// Without a completed conversion: the error box "Es liegen keine gültigen Daten vor!..." and
// the dialog ends with result 0; true then.
bool EndWithoutValidData(QDialog& dialog);

// As EndWithoutValidData, and likewise for a position that is no place on the earth (not
// finite, or a latitude beyond a pole): the hand-off and the location file write it into the
// astronomy program's files, whose fixed columns it would break.
bool EndWithoutValidPosition(QDialog& dialog);

}  // namespace vermatik
