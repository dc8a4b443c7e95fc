/*
 * Writes the current position as one line at the end of Sternrad's location file. The checks run
 * from cheap to final, and each refusal returns before the file is opened for writing, though
 * name, country and the normalised longitude may already be in the state by then.
 */
#include "dialogs/location_file.h"

#include <optional>
#include <string>

#include "dialogs/erweitert_form.h"
#include "dialogs/no_valid_data.h"
#include "engine/extended_view.h"
#include "engine/location_record.h"
#include "geodesy/angles.h"
#include "state/coordinate_state.h"
#include "text/messages.h"
#include "text/text.h"
#include "widgets/field_dialog.h"

namespace vermatik {

void AppendLocationRecord(FieldDialog& dialog) {
  if (EndWithoutValidPosition(dialog)) return;
  CoordinateState& state = State();
  state.OrtsName = LocationText(dialog.GetItemText(kIdOrtsName));
  if (state.OrtsName.empty()) {
    ShowError(kNoLocationName);
    return;
  }

  const std::string file = LocationFileName();
  if (FileMissing(file)) return;  // never created here: the file belongs to Sternrad

  state.Land = LocationText(dialog.GetItemText(kIdLand));
  state.Laenge = AngleInHalfTurn(state.Laenge);
  bool failed = false;
  const float tz = ToSingle(dialog.GetItemNumber(kIdZeitzone, failed));
  // Built before failed is looked at, so a zone without a text gets the range box first. An
  // unreadable field whose number still lies in range, 0 for instance, yields a record and is
  // stopped by the failed test below.
  const std::optional<std::string> record =
      BuildLocationRecord(state.OrtsName, state.Land,
                          {LatitudeDegrees(state.Breite), LongitudeDegrees(state.Laenge)}, tz);
  if (!record) {
    ShowError(kZoneRangeError);
    return;
  }
  if (failed) return;

  // A file that cannot be written is reported; it keeps what could be written.
  if (!AppendToLocationFile(file, *record)) {
    ShowError(CutText(std::string(kCannotWrite) + file));
  }
}

}  // namespace vermatik
