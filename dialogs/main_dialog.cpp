/*
 * Turns button presses of the main window into conversions and shows their outcome. Command picks
 * a handler by control id; the Convert handlers read their fields, stop if a required number is
 * bad, and pass the typed values with the Bessel axes and GPS shift from the state to the engine.
 * They all end in Show, which either stores the position and redraws from the state or puts the
 * focus on the refused field. Because Display reads the state and not the conversion, storing has
 * to come first. Switch marks are read from the controls at the moment of a conversion.
 */
#include "dialogs/main_dialog.h"

#include <QLabel>

#include "dialogs/help_service.h"
#include "dialogs/vermatik_form.h"
#include "engine/etrs89_utm.h"
#include "engine/main_view.h"
#include "state/coordinate_state.h"
#include "text/messages.h"
#include "text/take_number.h"
#include "widgets/message_ui.h"

namespace vermatik {
namespace {

// The two help file names mean the same file to the help system.
constexpr std::string_view kHelpIndexFile = "vermatik.hlp";
constexpr std::string_view kHelpQuitFile = "Vermatik.hlp";

// InitCoordinateState has to run before the form's widgets are built.
const FormSpec& FormAfterInit(std::string_view commandLine) {
  InitCoordinateState(commandLine);
  return VermatikForm();
}

// A label shorter than a line of its font (the longitude heading is 7 units high) would lose its
// descenders; it grows downward, over nothing it could hide, as labels paint no background.
void GrowLabelsToWholeLines(const FormControls& controls) {
  for (QWidget* control : controls.InOrder()) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
      const int line = label->fontMetrics().height();
      if (label->height() < line) label->resize(label->width(), line);
    }
  }
}

}  // namespace

// FormAfterInit runs as the argument of the base constructor, ahead of any code in this body,
// which is how the state gets loaded before FieldDialog builds its controls. The label pass needs
// those controls, so it can't move up there.
MainDialog::MainDialog(std::string_view commandLine) : FieldDialog(FormAfterInit(commandLine)) {
  GrowLabelsToWholeLines(Controls());
  WatchSessionEnd();
}

// Degrees are required, since they go through GetItemNumber and the failed flag. Minutes, seconds
// and height go through TextToNumber, which has no way to stop the command here. A refused
// longitude or latitude puts the focus in its degrees field, even if the minutes or seconds caused
// it.
void MainDialog::ConvertFromDms() {
  bool failed = false;
  // Read in the window's order, longitude first: bad fields are named in that order.
  const LongitudeDms laenge{GetItemNumber(kIdLaengeGrad, failed),
                            TextToNumber(GetItemText(kIdLaengeMinuten)),
                            TextToNumber(GetItemText(kIdLaengeSekunden))};
  const LatitudeDms breite{GetItemNumber(kIdBreiteGrad, failed),
                           TextToNumber(GetItemText(kIdBreiteMinuten)),
                           TextToNumber(GetItemText(kIdBreiteSekunden))};
  if (failed) return;
  Show(ConvertDms({breite, laenge, TextToNumber(GetItemText(kIdHoehe))}, GeographicSwitchesMarked(),
                  BesselOf(State())),
       {kIdLaengeGrad, kIdBreiteGrad, kIdLaengeGrad});
}

void MainDialog::ConvertFromDecimal() {
  bool failed = false;
  const LongitudeDegrees laenge(GetItemNumber(kIdLaengeDezimal, failed));
  // Longitude is read first for the order of the boxes, but the engine takes latitude first; the
  // two wrapper types keep the values from being swapped unnoticed.
  const LatitudeDegrees breite(GetItemNumber(kIdBreiteDezimal, failed));
  if (failed) return;
  Show(ConvertDecimal({breite, laenge, TextToNumber(GetItemText(kIdHoehe))},
                      GeographicSwitchesMarked(), BesselOf(State())),
       {kIdLaengeDezimal, kIdBreiteDezimal, kIdLaengeDezimal});
}

// The grid form has no angle fields of its own, so a refused longitude or latitude points at the
// decimal fields, and an error that belongs to no field at Rechtswert.
void MainDialog::ConvertFromGaussKrueger() {
  // Cleared even when the input is refused: typed grid values are in no particular strip.
  SetMark(kIdNachbarstreifen, false);
  bool failed = false;
  const double rechtswert = GetItemNumber(kIdRechtswert, failed);
  const double hochwert = GetItemNumber(kIdHochwert, failed);
  if (failed) return;
  // Grid input is always on the Bessel datum; the GPS switches play no part.
  Show(ConvertGaussKrueger(rechtswert, hochwert, TextToNumber(GetItemText(kIdHoehe)),
                           BesselOf(State()), State().GpsShift),
       {kIdLaengeDezimal, kIdBreiteDezimal, kIdRechtswert});
}

// The zone text isn't covered by failed: a bad zone comes back from ConvertUtm as an error and is
// refused in Show. A longitude error is sent to the zone field and a latitude error to Nordwert,
// the inputs that mainly determine them.
void MainDialog::ConvertFromUtm() {
  const UtmZoneField zone = ReadUtmZoneField(GetItemText(kIdUtmZoneFeld));
  bool failed = false;
  const double ostwert = GetItemNumber(kIdOstwert, failed);
  const double nordwert = GetItemNumber(kIdNordwert, failed);
  if (failed) return;
  // UTM input is always on ETRS89, as grid input is on Bessel: the GPS switches play no part.
  Show(ConvertUtm(zone, ostwert, nordwert, TextToNumber(GetItemText(kIdHoehe)),
                  IsMarked(kIdNachbarstreifen), BesselOf(State()), State().GpsShift),
       {kIdUtmZoneFeld, kIdNordwert, kIdOstwert});
}

// Nothing is converted again here, so the coordinates on display stay as they are; the new method
// takes effect with the next conversion, which reads GpsShift from the state.
void MainDialog::ToggleBeta2007() {
  const bool on = !IsMarked(kIdBeta2007);
  SetMark(kIdBeta2007, on);
  // The run goes on with the choice; the box says only that the next start will not have it.
  if (!StoreGpsShift(on ? GpsShiftMethod::kBeta2007 : GpsShiftMethod::kHelmert)) {
    CurrentMessageUi().Box(this, kGpsShiftNotStored, kErrorCaption, MessageIcon::kStop,
                           MessageButtons::kOk);
  }
}

// This form has its own GPS switch, separate from the geographic one, and does not read the height
// field.
void MainDialog::ConvertFromCartesian() {
  bool failed = false;
  const double x = GetItemNumber(kIdX, failed);
  const double y = GetItemNumber(kIdY, failed);
  const double z = GetItemNumber(kIdZ, failed);
  if (failed) return;
  Show(ConvertCartesian(x, y, z, IsMarked(kIdGpsKartesisch), IsMarked(kIdNachbarstreifen),
                        BesselOf(State()), State().GpsShift),
       {kIdLaengeDezimal, kIdBreiteDezimal, kIdX});
}

GeographicSwitches MainDialog::GeographicSwitchesMarked() const {
  // The values are matched by position to the members of GeographicSwitches, and the first four
  // are all flags, so exchanging two would still compile. West and Süd suffice because Command and
  // Display keep Ost and Nord as their opposites.
  return {IsMarked(kIdWest), IsMarked(kIdSued), IsMarked(kIdGpsGeografisch),
          IsMarked(kIdNachbarstreifen), State().GpsShift};
}

// On a refusal neither the state nor the fields are touched, so the user can correct what was
// typed. The local failed only satisfies RefuseField's signature; its value is not used.
void MainDialog::Show(const Conversion& conversion, ConversionFields fields) {
  if (conversion.error == ConversionError::kNone) {
    StoreConversion(conversion.position, State());
    Display();
    return;
  }
  bool failed = false;
  RefuseField(FieldOf(conversion.error, fields),
              ConversionErrorText(conversion.error, BesselOf(State()), State().GpsGrid), failed);
}

// Angle errors depend on the form that was used, the others have a fixed field. For example,
// kLaenge gives kIdLaengeGrad after ConvertFromDms but kIdUtmZoneFeld after ConvertFromUtm, and
// kOutsideGrid after ConvertFromGaussKrueger falls through to fields.first, kIdRechtswert.
int MainDialog::FieldOf(ConversionError error, ConversionFields fields) {
  switch (error) {
    case ConversionError::kLaenge:
      return fields.laenge;
    case ConversionError::kBreite:
      return fields.breite;
    case ConversionError::kHoehe:
      return kIdHoehe;
    case ConversionError::kRechtswert:
      return kIdRechtswert;
    case ConversionError::kHochwert:
      return kIdHochwert;
    case ConversionError::kX:
    case ConversionError::kPointHeight:
      return kIdX;
    case ConversionError::kY:
      return kIdY;
    case ConversionError::kZ:
      return kIdZ;
    case ConversionError::kZone:
    case ConversionError::kUtmBand:
      return kIdUtmZoneFeld;
    case ConversionError::kEasting:
      return kIdOstwert;
    case ConversionError::kNorthing:
      return kIdNordwert;
    default:  // kEllipsoid, kOutsideGrid, and the converter's kinds that the window never meets
      break;
  }
  return fields.first;
}

void MainDialog::Display() {
  const MainView view = ViewOf(State());
  SetMark(kIdOst, !view.west);
  SetMark(kIdWest, view.west);
  SetMark(kIdNord, !view.sued);
  SetMark(kIdSued, view.sued);
  SetMark(kIdBeta2007, State().GpsShift == GpsShiftMethod::kBeta2007);
  // The direction and BeTA2007 marks are set above this return, so they are right even while there
  // is no position to show.
  if (!view.showsPosition) return;

  SetItemText(kIdLaengeDezimal, view.laengeDezimal);
  SetItemText(kIdBreiteDezimal, view.breiteDezimal);
  SetItemText(kIdLaengeGrad, view.laengeGrad);
  SetItemText(kIdLaengeMinuten, view.laengeMinuten);
  SetItemText(kIdLaengeSekunden, view.laengeSekunden);
  SetItemText(kIdBreiteGrad, view.breiteGrad);
  SetItemText(kIdBreiteMinuten, view.breiteMinuten);
  SetItemText(kIdBreiteSekunden, view.breiteSekunden);
  SetItemText(kIdRechtswert, view.rechtswert);
  SetItemText(kIdHochwert, view.hochwert);
  SetItemText(kIdUtmZone, view.utmZone);
  SetItemText(kIdX, view.x);
  SetItemText(kIdY, view.y);
  SetItemText(kIdZ, view.z);
  SetItemText(kIdHoehe, view.hoehe);
  SetItemText(kIdUtmZoneFeld, view.frameZone);
  SetItemText(kIdOstwert, view.ostwert);
  SetItemText(kIdNordwert, view.nordwert);
  SetItemText(kIdMgrs, view.mgrs);
  // The fields now hold Bessel values. A GPS mark left on would make the next press of an arrow
  // button treat them as GPS coordinates and shift them again. The Nachbarstreifen mark is left
  // alone and so carries over to the next conversion.
  SetMark(kIdGpsGeografisch, false);
  SetMark(kIdGpsKartesisch, false);
}

bool MainDialog::MayClose() { return CurrentHelpService().Quit(this, kHelpQuitFile); }

void MainDialog::End() { done(kIdEnde); }

void MainDialog::OpenExtended() {
  // The first test matters because calling an empty std::function throws. Results other than
  // kEndProgramResult, such as 1 after "&OK" or 2 after "A&bbruch", leave this window open.
  if (openExtended && openExtended(*this) == kEndProgramResult) End();
}

void MainDialog::Command(int id) {
  switch (id) {
    case kIdVonGradMinSek:
      ConvertFromDms();
      break;
    case kIdVonDezimal:
      ConvertFromDecimal();
      break;
    case kIdVonGaussKrueger:
      ConvertFromGaussKrueger();
      break;
    case kIdVonKartesisch:
      ConvertFromCartesian();
      break;
    case kIdVonUtm:
      ConvertFromUtm();
      break;
    case kIdBeta2007:
      ToggleBeta2007();
      break;
    case kIdHilfe:
      CurrentHelpService().ShowIndex(this, kHelpIndexFile);
      break;
    case kIdEnde:
      End();
      break;
    case kIdOst:
    case kIdWest:
      // Works like a pair of radio buttons: the pressed id is marked and its partner cleared, so
      // pressing the marked one again changes nothing.
      SetMark(kIdOst, id == kIdOst);
      SetMark(kIdWest, id == kIdWest);
      break;
    case kIdNord:
    case kIdSued:
      SetMark(kIdNord, id == kIdNord);
      SetMark(kIdSued, id == kIdSued);
      break;
    case kIdGpsGeografisch:
    case kIdGpsKartesisch:
    case kIdNachbarstreifen:
      // These switches are independent and flip on each press. They live in the controls alone,
      // unlike BeTA2007, which has its own handler because its choice is also stored.
      SetMark(id, !IsMarked(id));
      break;
    case kIdErweitert:
      OpenExtended();
      break;
    default:
      FieldDialog::Command(id);
  }
}

}  // namespace vermatik
