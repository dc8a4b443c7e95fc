#include "dialogs/extended_dialog.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <cmath>
#include <optional>
#include <utility>

#include "batch/batch_convert.h"
#include "convert/ellipsoid_axes.h"
#include "convert/main_conversions.h"
#include "convert/sternrad_profile.h"
#include "convert/time_zone.h"
#include "dialogs/clipboard.h"
#include "dialogs/erweitert_form.h"
#include "dialogs/location_broadcast.h"
#include "dialogs/location_file.h"
#include "dialogs/main_dialog.h"
#include "dialogs/no_valid_data.h"
#include "state/coordinate_state.h"
#include "textio/console.h"
#include "textio/file_names.h"
#include "textio/messages.h"
#include "widgets/message_ui.h"
#include "textio/profile.h"
#include "textio/real_to_text.h"
#include "textio/text.h"
#include "widgets/timing.h"

namespace vermatik {
namespace {

// The name that stands for "no name" in Sternrad's profile.
constexpr std::string_view kNoName = "Standort";
// The command line with which Sternrad starts this program.
constexpr std::string_view kCloseCommandLine = "Close";

// The profile values Sternrad reads: at most three decimals, trailing zeros removed.
constexpr std::int16_t kProfileDecimals = -3;

constexpr double kMetresPerKm = 1000.0;

std::string SternradMissing(std::string_view path) {
  return CutText("Datei \r\n" + std::string(path) +
                 "\r\nnicht gefunden!\r\n\r\n"
                 "Bitte in Vermatik.Ini unter [Vermatik] korrekten Eintrag\r\n"
                 "Sternrad.Ini=\r\n"
                 "setzen!");
}

}  // namespace

ExtendedDialog::ExtendedDialog(QWidget* parent, std::string commandLine)
    : FieldDialog(ErweitertForm(), parent), commandLine_(std::move(commandLine)) {
  State().OrtChangedMsg = RegisteredMessageNumber(kOrtChangedName);
}

void ExtendedDialog::Display() {
  CoordinateState& state = State();
  if (state.Gueltig) {
    SetItemText(kIdPosition, "Lg " + RealToText(state.Laenge, 1, 3) + "\xB0   Br " +
                                 RealToText(state.Breite, 1, 3) + "\xB0");
    state.Zeitzone = DerivedTimeZone(state.Zeitzone, state.Laenge);
    SetItemNumber(kIdZeitzone, state.Zeitzone, 1, -2);
    if (state.OrtsName != kNoName) {
      SetItemText(kIdOrtsName, state.OrtsName);
      SetItemText(kIdLand, state.Land);
    }
  }
  SetItemNumber(kIdBesselA, state.BesselA / kMetresPerKm, 1, -9);
  SetItemNumber(kIdBesselB, state.BesselB / kMetresPerKm, 1, -9);
  SetItemText(kIdGeoFile, state.GeoFile);
  SetItemText(kIdGaussFile, state.GaussFile);
}

bool ExtendedDialog::MayClose() {
  bool failed = false;
  const std::optional<double> a = ItemNumberIfAny(kIdBesselA, failed);
  const std::optional<double> b = ItemNumberIfAny(kIdBesselB, failed);
  CoordinateState& state = State();
  const AxesTakenOver taken = TakeOverAxes(a, b, BesselOf(state));
  state.BesselA = taken.axes.A;
  state.BesselB = taken.axes.B;
  if (taken.fault != AxisFault::kNone) {
    RefuseField(taken.fault == AxisFault::kA ? kIdBesselA : kIdBesselB, kBadAxes, failed);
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
    if (!FileExists(ProfilePath())) {
      ShowError(SternradMissing(ProfilePath()));
      return;
    }
    state.OrtsName = CutText(TrimBlanks(GetItemText(kIdOrtsName)), kMaxStateText);
    if (state.OrtsName.empty()) state.OrtsName = kNoName;
    SetItemText(kIdOrtsName, state.OrtsName);
    state.Land = CutText(TrimBlanks(GetItemText(kIdLand)), kMaxStateText);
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
    // Sternrad keeps its old location when a write fails: the user is told, and no news goes
    // out of a change that did not happen.
    bool written = WriteProfileString(kSternradSection, "Ort.Name", state.OrtsName);
    written &= WriteProfileReal(kSternradSection, "Ort.Laenge", state.Laenge, kProfileDecimals);
    written &= WriteProfileReal(kSternradSection, "Ort.Breite", state.Breite, kProfileDecimals);
    written &=
        WriteProfileReal(kSternradSection, "BasisZeitzone", state.Zeitzone, kProfileDecimals);
    if (!written) {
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
  bool stored = WriteProfileString(kVermatikSection, "GeoFile", state.GeoFile);
  stored &= WriteProfileString(kVermatikSection, "GaussFile", state.GaussFile);
  stored &= WriteProfileBool(kVermatikSection, "EchoOutput", state.EchoOutput);
  stored &= WriteProfileBool(kVermatikSection, "MitHeader", state.MitHeader);
  if (!stored) CurrentConsole().WriteLine(std::string(kCannotWrite) + ProfilePath());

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
