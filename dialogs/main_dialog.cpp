#include "dialogs/main_dialog.h"

#include <QLabel>

#include <cmath>
#include <string>

#include "convert/angle_parts.h"
#include "dialogs/help_service.h"
#include "dialogs/vermatik_form.h"
#include "geodesy/angles.h"
#include "geodesy/cartesian.h"
#include "geodesy/gauss_krueger.h"
#include "geodesy/utm_zone.h"
#include "state/coordinate_state.h"
#include "textio/take_number.h"

namespace vermatik {
namespace {

// The two help file names mean the same file to the help system.
constexpr std::string_view kHelpIndexFile = "vermatik.hlp";
constexpr std::string_view kHelpQuitFile = "Vermatik.hlp";

// The UTM label is only shown within the UTM bands.
constexpr double kUtmLimitDegrees = 80.0;

// Added before the angles are cut into fields, so that a value stored a hair below a round
// number still shows the round number.
constexpr double kDisplayNudgeDegrees = 0.0000001;

Ellipsoid Bessel() { return Ellipsoid{State().BesselA, State().BesselB}; }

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

MainDialog::MainDialog(std::string_view commandLine) : FieldDialog(FormAfterInit(commandLine)) {
  GrowLabelsToWholeLines(Controls());
  WatchSessionEnd();
}

void MainDialog::ConvertFromDms() {
  bool failed = false;
  const double degLon = GetItemNumber(kIdLaengeGrad, failed);
  const double minLon = TextToNumber(GetItemText(kIdLaengeMinuten));
  const double secLon = TextToNumber(GetItemText(kIdLaengeSekunden));
  const double degLat = GetItemNumber(kIdBreiteGrad, failed);
  const double minLat = TextToNumber(GetItemText(kIdBreiteMinuten));
  const double secLat = TextToNumber(GetItemText(kIdBreiteSekunden));
  if (failed) return;

  // The degrees carry the sign; minutes and seconds enter with their own signs, as typed.
  const auto combine = [](double deg, double min, double sec) {
    return (std::fabs(deg) + min / 60.0 + sec / 3600.0) * (deg < 0.0 ? -1.0 : 1.0);
  };
  CoordinateState& state = State();
  state.Laenge = combine(degLon, minLon, secLon);
  state.Breite = combine(degLat, minLat, secLat);
  if (IsMarked(kIdWest)) state.Laenge = -state.Laenge;
  if (IsMarked(kIdSued)) state.Breite = -state.Breite;
  CompleteFromGeographic();
}

void MainDialog::ConvertFromDecimal() {
  bool failed = false;
  double lon = GetItemNumber(kIdLaengeDezimal, failed);
  double lat = GetItemNumber(kIdBreiteDezimal, failed);
  if (failed) return;

  if (IsMarked(kIdWest)) lon = -lon;
  if (IsMarked(kIdSued)) lat = -lat;
  State().Laenge = lon;
  State().Breite = lat;
  CompleteFromGeographic();
}

void MainDialog::CompleteFromGeographic() {
  CoordinateState& state = State();
  state.Hoehe = TextToNumber(GetItemText(kIdHoehe));
  const bool gps = IsMarked(kIdGpsGeografisch);
  Cartesian xyz = GeoToCartesian(DegToRad(state.Laenge), DegToRad(state.Breite), state.Hoehe,
                                 gps ? Wgs84Ellipsoid : Bessel());
  if (gps) {
    xyz = GpsToBessel(xyz);
    const GeoRadians geo = CartesianToGeo(xyz, Bessel());
    state.Laenge = RadToDegMod360(geo.Lon);
    state.Breite = RadToDegMod360(geo.Lat);
    state.Hoehe = geo.Height;
  }
  state.X = xyz.X;
  state.Y = xyz.Y;
  state.Z = xyz.Z;
  const GaussKrueger grid = GeoToGaussKrueger(DegToRad(state.Breite), DegToRad(state.Laenge),
                                              Bessel(), IsMarked(kIdNachbarstreifen));
  state.Rechtswert = grid.Rechtswert;
  state.Hochwert = grid.Hochwert;
  state.Gueltig = true;
  Display();
}

void MainDialog::ConvertFromGaussKrueger() {
  // Cleared even when the input is refused: typed grid values are in no particular strip.
  SetMark(kIdNachbarstreifen, false);
  bool failed = false;
  const double r = GetItemNumber(kIdRechtswert, failed);
  const double h = GetItemNumber(kIdHochwert, failed);
  if (failed) return;

  // Grid input is always on the Bessel datum; the GPS switches play no part.
  CoordinateState& state = State();
  state.Rechtswert = r * 1000.0;
  state.Hochwert = h * 1000.0;
  state.Hoehe = TextToNumber(GetItemText(kIdHoehe));
  const GeoDegrees geo = GaussKruegerToGeo(state.Rechtswert, state.Hochwert, Bessel());
  state.Breite = geo.Lat;
  state.Laenge = geo.Lon;
  const Cartesian xyz =
      GeoToCartesian(DegToRad(state.Laenge), DegToRad(state.Breite), state.Hoehe, Bessel());
  state.X = xyz.X;
  state.Y = xyz.Y;
  state.Z = xyz.Z;
  state.Gueltig = true;
  Display();
}

void MainDialog::ConvertFromCartesian() {
  bool failed = false;
  const double xk = GetItemNumber(kIdX, failed);
  const double yk = GetItemNumber(kIdY, failed);
  const double zk = GetItemNumber(kIdZ, failed);
  if (failed) return;

  Cartesian xyz{xk * 1000.0, yk * 1000.0, zk * 1000.0};
  if (IsMarked(kIdGpsKartesisch)) xyz = GpsToBessel(xyz);
  CoordinateState& state = State();
  state.X = xyz.X;
  state.Y = xyz.Y;
  state.Z = xyz.Z;
  const GeoRadians geo = CartesianToGeo(xyz, Bessel());
  state.Hoehe = geo.Height;
  // The projection takes the radians as they come, before the reduction to degrees.
  const GaussKrueger grid =
      GeoToGaussKrueger(geo.Lat, geo.Lon, Bessel(), IsMarked(kIdNachbarstreifen));
  state.Rechtswert = grid.Rechtswert;
  state.Hochwert = grid.Hochwert;
  state.Laenge = RadToDegMod360(geo.Lon);
  state.Breite = RadToDegMod360(geo.Lat);
  state.Gueltig = true;
  Display();
}

void MainDialog::ShowDms(double degrees, int degreeId, int minuteId, int secondId) {
  const AngleParts parts = SplitAngle(degrees);
  SetItemNumber(degreeId, parts.degrees, 1, 0);
  SetItemNumber(minuteId, parts.minutes, 1, 0);
  SetItemNumber(secondId, parts.seconds, 1, 1);
}

void MainDialog::Display() {
  const CoordinateState& state = State();
  // The angles are shown without sign; the hemisphere switches carry it.
  const bool west = state.Gueltig && state.Laenge < 0.0;
  const bool south = state.Gueltig && state.Breite < 0.0;
  SetMark(kIdOst, !west);
  SetMark(kIdWest, west);
  SetMark(kIdNord, !south);
  SetMark(kIdSued, south);
  if (!state.Gueltig) return;

  const double lon = std::fabs(state.Laenge) + kDisplayNudgeDegrees;
  const double lat = std::fabs(state.Breite) + kDisplayNudgeDegrees;
  SetItemNumber(kIdLaengeDezimal, lon, 1, 5);
  SetItemNumber(kIdBreiteDezimal, lat, 1, 5);
  ShowDms(lon, kIdLaengeGrad, kIdLaengeMinuten, kIdLaengeSekunden);
  ShowDms(lat, kIdBreiteGrad, kIdBreiteMinuten, kIdBreiteSekunden);
  SetItemNumber(kIdRechtswert, state.Rechtswert / 1000.0, 1, 3);
  SetItemNumber(kIdHochwert, state.Hochwert / 1000.0, 1, 3);
  // A label computed from a non-finite position is empty too; then the field stays empty.
  const std::string utm = std::fabs(state.Breite) > kUtmLimitDegrees
                              ? std::string()
                              : UtmZoneLabel(state.Laenge, state.Breite);
  SetItemText(kIdUtmZone, utm.empty() ? std::string() : "UTM-Zone " + utm);
  SetItemNumber(kIdX, state.X / 1000.0, 1, 3);
  SetItemNumber(kIdY, state.Y / 1000.0, 1, 3);
  SetItemNumber(kIdZ, state.Z / 1000.0, 1, 3);
  SetItemNumber(kIdHoehe, state.Hoehe, 1, -1);
  SetMark(kIdGpsGeografisch, false);
  SetMark(kIdGpsKartesisch, false);
}

bool MainDialog::MayClose() { return CurrentHelpService().Quit(this, kHelpQuitFile); }

void MainDialog::End() { done(kIdEnde); }

void MainDialog::OpenExtended() {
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
    case kIdHilfe:
      CurrentHelpService().ShowIndex(this, kHelpIndexFile);
      break;
    case kIdEnde:
      End();
      break;
    case kIdOst:
    case kIdWest:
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
