/*
 * Writes one position as text in code page 1252, with geographic, Gauss-Krüger and cartesian
 * coordinates. ReportLines formats the parts and ReportText joins them with line ends, so a part
 * that already ends in one leaves an empty line after it.
 */
#include "engine/clipboard_report.h"

#include <cmath>
#include <string_view>

#include "engine/angle_parts.h"
#include "engine/position_display.h"
#include "geodesy/units.h"
#include "geodesy/zones.h"
#include "state/coordinate_state.h"
#include "text/real_to_text.h"

namespace vermatik {
namespace {

// Degrees, minutes and seconds of a non-negative angle, as 6 + 1, 3 + 1 and 5 + 1 characters.
std::string AngleText(double v) {
  const AngleParts parts = SplitAngle(v);
  return RealToText(parts.degrees, 6, 0) + "\xB0" + RealToText(parts.minutes, 3, 0) + "'" +
         RealToText(parts.seconds, 5, 1) + "\"";
}

std::string Km(std::string_view axis, double metres) {
  return std::string(axis) + RealToText(metres / kMetresPerKm, 10, 3) + " km";
}

}  // namespace

std::vector<std::string> ReportLines(const CoordinateState& state) {
  const std::string lineEnd(kClipboardLineEnd);
  // The sign is dropped here and returns below as Ost or West, Nord or Süd, with zero counting as
  // Ost and Nord. Decimal degrees and degrees, minutes, seconds both start from the same nudged
  // value, so they agree.
  const double a = std::fabs(state.Laenge) + kDisplayNudgeDegrees;
  const double b = std::fabs(state.Breite) + kDisplayNudgeDegrees;
  std::string east = Km("R", state.Rechtswert);
  // Beyond this latitude UTM has no zones, so the line ends after the Rechtswert.
  if (std::fabs(state.Breite) <= kUtmLimitDegrees) {
    east += "      UTM-Zone " +
            UtmZoneLabel({LatitudeDegrees(state.Breite), LongitudeDegrees(state.Laenge)});
  }
  return {
      state.OrtsName + " " + state.Land + lineEnd,
      "L" + RealToText(a, 10, 5) + (state.Laenge >= 0.0 ? " Ost " : " West") + AngleText(a),
      "B" + RealToText(b, 10, 5) + (state.Breite >= 0.0 ? " Nord" : " S\374d ") + AngleText(b) +
          lineEnd,
      "Gau\xDF-Kr\xFCger-Koordinaten",
      east,
      Km("H", state.Hochwert) + lineEnd,
      "H\xF6he " + RealToText(state.Hoehe, 1, -1) + " m \374ber NN" + lineEnd,
      "Kartesische Koordinaten",
      Km("X", state.X),
      Km("Y", state.Y),
      Km("Z", state.Z) + lineEnd,
  };
}

std::string ReportText(const CoordinateState& state) {
  const std::vector<std::string> lines = ReportLines(state);
  std::string text = lines.front();
  for (std::size_t i = 1; i < lines.size(); ++i) text += std::string(kClipboardLineEnd) + lines[i];
  return text;
}

}  // namespace vermatik
