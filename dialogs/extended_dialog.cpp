#include "dialogs/extended_dialog.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <cmath>
#include <optional>
#include <utility>

#include "batch/batch_convert.h"
#include "dialogs/clipboard.h"
#include "dialogs/erweitert_form.h"
#include "dialogs/location_broadcast.h"
#include "dialogs/location_file.h"
#include "dialogs/main_dialog.h"
#include "dialogs/no_valid_data.h"
#include "engine/ellipsoid_axes.h"
#include "engine/extended_view.h"
#include "engine/main_conversions.h"
#include "engine/sternrad_profile.h"
#include "engine/time_zone.h"
#include "files/console.h"
#include "files/file_names.h"
#include "files/profile.h"
#include "state/coordinate_state.h"
#include "text/messages.h"
#include "text/shown_text.h"
#include "text/text.h"
#include "widgets/message_ui.h"
#include "widgets/timing.h"

namespace vermatik {
namespace {

// The command line with which Sternrad starts this program.
constexpr std::string_view kCloseCommandLine = "Close";

}  // namespace

ExtendedDialog::ExtendedDialog(QWidget* parent, std::string commandLine)
    : FieldDialog(ErweitertForm(), parent), commandLine_(std::move(commandLine)) {
  State().OrtChangedMsg = RegisteredMessageNumber(kOrtChangedName);
}

void ExtendedDialog::Display() {
  const ExtendedView view = TakeExtendedView(State());
  if (view.showsPosition) {
    SetItemText(kIdPosition, view.position);
    SetItemText(kIdZeitzone, view.zeitzone);
  }
  if (view.showsName) {
    SetItemText(kIdOrtsName, view.ortsName);
    SetItemText(kIdLand, view.land);
  }
  SetItemText(kIdBesselA, view.besselA);
  SetItemText(kIdBesselB, view.besselB);
  SetItemText(kIdGeoFile, view.geoFile);
  SetItemText(kIdGaussFile, view.gaussFile);
}

bool ExtendedDialog::MayClose() {
  bool failed = false;
  const std::optional<double> a = ItemNumberIfAny(kIdBesselA, failed);
  const std::optional<double> b = ItemNumberIfAny(kIdBesselB, failed);
  CoordinateState& state = State();
  const AxesTakenOver taken = TakeOverAxes(a, b, BesselOf(state));
  state.BesselA = taken.axes.a;
  state.BesselB = taken.axes.b;
  if (taken.fault != AxisFault::kNone) {
    RefuseField(taken.fault == AxisFault::kA ? kIdBesselA : kIdBesselB, AxesRangeText(), failed);
  }
  return !failed;
}

float ExtendedDialog::ReadTimeZone(bool& failed) {
  const float zone = ToSingle(GetItemNumber(kIdZeitzone, failed));
  if (std::isfinite(zone)) return zone;
  // As for a number beyond the range of a double: the state cannot hold it.
  RefuseField(kIdZeitzone, kBadNumber, failed);
  return 0.0f;
}

void ExtendedDialog::HandOffLocation() {
  if (EndWithoutValidPosition(*this)) return;
  CoordinateState& state = State();
  {
    const SternradProfileScope sternrad;
    if (!ProfileExists()) {
      ShowError(SternradMissingText(ProfilePath()));
      return;
    }
    state.OrtsName = LocationText(GetItemText(kIdOrtsName));
    if (state.OrtsName.empty()) state.OrtsName = kStandort;
    SetItemText(kIdOrtsName, state.OrtsName);
    state.Land = LocationText(GetItemText(kIdLand));
    bool failed = false;
    const float zone = ReadTimeZone(failed);
    if (failed) {
      state.Zeitzone = zone;
      return;
    }
    // Sternrad takes no zone the location file could not take either.
    if (!TimeZoneText(zone)) {
      RefuseField(kIdZeitzone, kZoneRangeError, failed);
      return;
    }
    state.Zeitzone = zone;
    // Sternrad keeps its old location when the write fails (the four keys go in one write):
    // the user is told, and no news goes out of a change that did not happen.
    if (!WriteSternradLocation(state)) {
      ShowError(CutText(std::string(kCannotWrite) + ProfilePath()));
      return;
    }
  }
  // Receivers read the profile, so the entries are in place before the news goes out.
  BroadcastOrtChanged();
  if (commandLine_ == kCloseCommandLine && AskYesNo("Vermatik beenden ?", "")) {
    done(kEndProgramResult);
  }
}

void ExtendedDialog::RunBatchFromDialog() {
  CoordinateState& state = State();
  state.GeoFile = GetItemText(kIdGeoFile, kMaxFileNameText);
  state.GaussFile = GetItemText(kIdGaussFile, kMaxFileNameText);
  // The flags are written back unchanged, so that the keys are there for hand editing. The run
  // goes on without them stored; the console says so first.
  if (!StoreBatchSettings(state))
    CurrentConsole().WriteLine(std::string(kCannotWrite) + ShownText(ProfilePath()));

  BatchHooks hooks;
  hooks.beep = &Beep;
  const BatchOutcome outcome = BatchConvert(hooks);
  CurrentConsole().Flush();
  if (outcome.status == BatchStatus::kRuntimeError) {
    // The run time stopped the program here. The application's event loop returns the status.
    done(0);
    QCoreApplication::exit(ExitStatusOf(outcome));
    return;
  }
  Beep();
}

void ExtendedDialog::Command(int id) {
  switch (id) {
    case kIdSternrad:
      HandOffLocation();
      break;
    case kIdOrtsdatei:
      AppendLocationRecord(*this);
      break;
    case kIdZwischenablage:
      CopyResultsToClipboard(*this);
      break;
    case kIdGo:
      RunBatchFromDialog();
      break;
    case kIdCancel:
      done(kIdCancel);  // the axes are not taken over, so there is nothing to ask
      break;
    default:
      FieldDialog::Command(id);
      break;
  }
}

int OpenExtendedDialog(QWidget* parent, std::string_view commandLine) {
  ExtendedDialog dialog(parent, std::string(commandLine));
  return dialog.exec();
}

}  // namespace vermatik
