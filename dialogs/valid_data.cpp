/*
 * Checks the shared state before a command uses its position, and on refusal shows the error box,
 * ends the dialog with result 0 and returns true.
 */
#include "dialogs/valid_data.h"

#include <QDialog>

#include <cmath>

#include "state/coordinate_state.h"
#include "widgets/field_dialog.h"

namespace vermatik {
namespace {

constexpr double kPoleDegrees = 90.0;

constexpr const char* kNoValidData =
    "Es liegen keine g\xFC" "ltigen Daten vor!\n\r"
    "Bitte erst Koordinaten eingeben und eine Berechnung durchf\xFC" "hren.";

bool Refuse(QDialog& dialog) {
  ShowError(kNoValidData);
  dialog.done(0);
  return true;
}

}  // namespace

bool EndWithoutValidData(QDialog& dialog) { return !State().Gueltig && Refuse(dialog); }

bool EndWithoutValidPosition(QDialog& dialog) {
  const CoordinateState& state = State();
  // Exactly 90 degrees still passes, 90.1 does not. A latitude that is not a number fails the
  // comparison by itself, so only the longitude needs isfinite.
  const bool onEarth = std::isfinite(state.Laenge) && std::fabs(state.Breite) <= kPoleDegrees;
  return (!state.Gueltig || !onEarth) && Refuse(dialog);
}

}  // namespace vermatik
