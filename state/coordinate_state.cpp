#include "state/coordinate_state.h"

#include "files/profile.h"
#include "text/text.h"

namespace vermatik {

CoordinateState& State() {
  static CoordinateState state;
  return state;
}

void ResetCoordinateState() { State() = CoordinateState{}; }

namespace {

bool HasFileConSwitch(std::string_view commandLine) {
  // A plain substring test: NOFILECONVERSION counts, FILE CON does not.
  return UpperCaseAnsi(CutText(commandLine)).find("FILECON") != std::string::npos;
}

}  // namespace

void InitCoordinateState(std::string_view commandLine) {
  CoordinateState& s = State();
  SelectProfile(kVermatikProfile);
  const ProfileReadScope once;  // the file is read and parsed once for all its settings
  s.BesselA = ReadProfileReal(kVermatikSection, "BesselA", BesselEllipsoid.a);
  s.BesselB = ReadProfileReal(kVermatikSection, "BesselB", BesselEllipsoid.b);
  s.GeoFile = ReadProfileString(kVermatikSection, "GeoFile", "Geo.dat", kMaxFileNameText);
  s.GaussFile = ReadProfileString(kVermatikSection, "GaussFile", "Gauss.dat", kMaxFileNameText);
  s.EchoOutput = ReadProfileBool(kVermatikSection, "EchoOutput", true);
  s.MitHeader = ReadProfileBool(kVermatikSection, "MitHeader", true);
  // Any other value than BETA2007 (in any letter case) keeps the window as it always was.
  const std::string shift = ReadProfileString(kVermatikSection, "GpsShift", kGpsShiftHelmert);
  s.GpsShift = TrimBlanks(UpperCaseAnsi(shift)) == kGpsShiftBeta2007 ? GpsShiftMethod::kBeta2007
                                                                     : GpsShiftMethod::kHelmert;
  s.GpsGrid = ReadProfileString(kVermatikSection, "GpsGrid", "", kMaxFileNameText);
  s.FileCon = HasFileConSwitch(commandLine);
  s.Hoehe = 0.0;
  s.OrtsName.clear();
  s.Land.clear();
  s.Zeitzone = 100.0f;
  s.Gueltig = false;
}

bool StoreGpsShift(GpsShiftMethod method) {
  State().GpsShift = method;
  SelectProfile(kVermatikProfile);
  return WriteProfileString(
      kVermatikSection, "GpsShift",
      method == GpsShiftMethod::kBeta2007 ? kGpsShiftBeta2007 : kGpsShiftHelmert);
}

}  // namespace vermatik
