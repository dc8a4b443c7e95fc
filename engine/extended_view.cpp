/*
 * Builds the extended dialog's texts from the state and prepares what goes back: the trimmed
 * location texts and the batch settings for the profile. Position, time zone and location name are
 * filled only when the state is marked Gueltig; axes and file names are filled regardless.
 */
#include "engine/extended_view.h"

#include "engine/sternrad_profile.h"
#include "engine/time_zone.h"
#include "files/profile.h"
#include "geodesy/units.h"
#include "state/coordinate_state.h"
#include "text/real_to_text.h"
#include "text/text.h"

namespace vermatik {

ExtendedView TakeExtendedView(CoordinateState& state) {
  ExtendedView view;
  if (state.Gueltig) {
    view.showsPosition = true;
    view.position = "Lg " + RealToText(state.Laenge, 1, 3) + "\xB0   Br " +
                    RealToText(state.Breite, 1, 3) + "\xB0";
    // The text below reads the value derived here, so this assignment has to come first. It also
    // makes taking the view a write to the state.
    state.Zeitzone = DerivedTimeZone(state.Zeitzone, LongitudeDegrees(state.Laenge));
    view.zeitzone = RealToText(state.Zeitzone, 1, -2);
    view.showsName = state.OrtsName != kStandort;
    if (view.showsName) {
      view.ortsName = state.OrtsName;
      view.land = state.Land;
    }
  }
  view.besselA = RealToText(state.BesselA / kMetresPerKm, 1, -9);
  view.besselB = RealToText(state.BesselB / kMetresPerKm, 1, -9);
  view.geoFile = state.GeoFile;
  view.gaussFile = state.GaussFile;
  return view;
}

std::string LocationText(std::string_view typed) {
  // Blanks go first, so leading ones do not use up the permitted length.
  return CutText(TrimBlanks(typed), kMaxStateText);
}

bool StoreBatchSettings(const CoordinateState& state) {
  return WriteProfileEntries(kVermatikSection,
                             {{"GeoFile", state.GeoFile},
                              {"GaussFile", state.GaussFile},
                              {"EchoOutput", std::string(ProfileBoolText(state.EchoOutput))},
                              {"MitHeader", std::string(ProfileBoolText(state.MitHeader))}});
}

}  // namespace vermatik
