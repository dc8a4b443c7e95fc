#pragma once

// The refusal shared by the extended dialog's commands that work on the current position.

class QDialog;

namespace vermatik {

// Without a completed conversion (HasValidData): the error box "Es liegen keine gültigen Daten
// vor!..." and the dialog ends with result 0; true then.
bool EndWithoutValidData(QDialog& dialog);

// As EndWithoutValidData, for a position that HasValidPosition refuses.
bool EndWithoutValidPosition(QDialog& dialog);

}  // namespace vermatik
