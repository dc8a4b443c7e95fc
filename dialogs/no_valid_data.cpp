/*
 * Ends a dialog with an error box and result 0 when the shared state holds no usable position;
 * true tells the caller that this has happened.
 */
#include "dialogs/no_valid_data.h"

#include <QDialog>

#include "engine/valid_data.h"
#include "state/coordinate_state.h"
#include "text/messages.h"
#include "widgets/field_dialog.h"

namespace vermatik {
namespace {

// Returns true so that the checks below can chain it behind &&, which shows the box only after a
// failed check.
bool Refuse(QDialog& dialog) {
  ShowError(kNoValidData);
  dialog.done(0);
  return true;
}

}  // namespace

bool EndWithoutValidData(QDialog& dialog) { return !HasValidData(State()) && Refuse(dialog); }

bool EndWithoutValidPosition(QDialog& dialog) {
  return !HasValidPosition(State()) && Refuse(dialog);
}

}  // namespace vermatik
