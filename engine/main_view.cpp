/*
 * Turns the CoordinateState into display texts, reading the state without changing it. An invalid
 * state yields cleared switches and empty texts. Otherwise the angles lose their sign to the
 * hemisphere flags, and the stored metric values are formatted directly.
 */
#include "engine/main_view.h"

#include <cmath>

#include "engine/angle_parts.h"
#include "engine/position_display.h"
#include "geodesy/mgrs.h"
#include "geodesy/units.h"
#include "geodesy/zones.h"
#include "state/coordinate_state.h"
#include "text/real_to_text.h"

namespace vermatik {
namespace {

std::string Km(double metres) { return RealToText(metres / kMetresPerKm, 1, 3); }

}  // namespace

MainView ViewOf(const CoordinateState& state) {
  MainView view;
  // Exactly 0 leaves both switches off, since only values below zero set them.
  view.west = state.Gueltig && state.Laenge < 0.0;
  view.sued = state.Gueltig && state.Breite < 0.0;
  view.showsPosition = state.Gueltig;
  // The texts are still empty here, so a caller must test showsPosition before copying them.
  if (!state.Gueltig) return view;

  // The nudge follows fabs so that it always increases the magnitude: 8.99999999 becomes
  // 9.00000009 and splits as 9 degrees, not 8.
  const double lon = std::fabs(state.Laenge) + kDisplayNudgeDegrees;
  const double lat = std::fabs(state.Breite) + kDisplayNudgeDegrees;
  view.laengeDezimal = RealToText(lon, 1, 5);
  view.breiteDezimal = RealToText(lat, 1, 5);
  const AngleParts lonParts = SplitAngle(lon);
  view.laengeGrad = RealToText(lonParts.degrees, 1, 0);
  view.laengeMinuten = RealToText(lonParts.minutes, 1, 0);
  view.laengeSekunden = RealToText(lonParts.seconds, 1, 1);
  const AngleParts latParts = SplitAngle(lat);
  view.breiteGrad = RealToText(latParts.degrees, 1, 0);
  view.breiteMinuten = RealToText(latParts.minutes, 1, 0);
  view.breiteSekunden = RealToText(latParts.seconds, 1, 1);
  view.rechtswert = Km(state.Rechtswert);
  view.hochwert = Km(state.Hochwert);
  // A label computed from a non-finite position is empty too; then the field stays empty.
  const std::string utm =
      std::fabs(state.Breite) > kUtmLimitDegrees
          ? std::string()
          : UtmZoneLabel({LatitudeDegrees(state.Breite), LongitudeDegrees(state.Laenge)});
  view.utmZone = utm.empty() ? std::string() : "UTM-Zone " + utm;
  view.x = Km(state.X);
  view.y = Km(state.Y);
  view.z = Km(state.Z);
  // Negative decimals mean "at most", so a whole height shows no decimal.
  view.hoehe = RealToText(state.Hoehe, 1, -1);
  // Uses the stored zone, whereas utmZone is derived from latitude and longitude.
  view.frameZone = RealToText(state.UtmZone, 1, 0) + (state.UtmSued ? "s" : "");
  view.ostwert = RealToText(state.Ostwert, 1, 3);
  view.nordwert = RealToText(state.Nordwert, 1, 3);
  AppendMgrs(view.mgrs, state.Etrs89, kMgrsMetreDigits);
  return view;
}

}  // namespace vermatik
