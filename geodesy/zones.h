#pragma once

// Zones and strips: which UTM zone, latitude band or Gauss-Krueger strip a position falls in,
// and how far from its central meridian a projection into one holds. Positions in degrees,
// east and north positive.

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "geodesy/angles.h"
#include "geodesy/gauss_krueger.h"
#include "geodesy/position.h"

namespace vermatik {

// The UTM bands end at 80 S and 80 N; beyond them a position has no label.
inline constexpr double kUtmLimitDegrees = 80.0;
// The zones are numbered 1 to kUtmZones, 6 degrees each from 180 W.
inline constexpr int kUtmZones = 60;
// MGRS letters UTM's squares from 80 S up to 84 N (exclusive); beyond, UPS's.
inline constexpr double kMgrsSouthLimit = -80.0;
inline constexpr double kMgrsNorthLimit = 84.0;

// The UTM zone number and latitude band letter of a position, such as "32 U": the zone as a
// decimal integer, one blank, the letter. Information only: nothing is converted into UTM
// coordinates, and the Norway/Svalbard zone exceptions are not applied.
// Zones are 6 degrees wide from 180 W; the longitude is first reduced into (-180, 180], so every
// finite longitude gives zones 1..60 (180 E and 180 W both 60, as a boundary goes to the even
// zone: 0 -> 30, 6 E -> 32). Bands are 8 degrees wide from 80 S, letters C..X without I and O;
// a latitude on a multiple of 8 degrees goes to the even band index, and exactly 80 N gives X.
// Empty when |lat| > kUtmLimitDegrees or either angle is not finite.
// The main window's label rule (ties to even), shown beside its Gauss-Krueger values.
std::string UtmZoneLabel(GeoDegrees position);

// The UTM latitude bands: letters C to X without I and O from 80 S, 8 degrees each, the last
// (X) 12 degrees up to 84 N.
inline constexpr std::string_view kUtmBandLetters = "CDEFGHJKLMNPQRSTUVWX";

struct UtmBand {
  LatitudeDegrees south;
  LatitudeDegrees north;
};

// The index in kUtmBandLetters of the band a latitude from 80 S up to 84 N lies in, as MGRS
// letters it: a latitude on a band's southern edge is in that band, and X reaches from 72 to
// 84 N. Below 80 S the index is negative.
int UtmBandIndexOf(LatitudeDegrees lat);

// The band of a letter C..X (upper case, without I and O); nothing for any other letter.
std::optional<UtmBand> UtmBandLatitudes(char band);

// False where a band (C..X) is given and the latitude lies outside it by more than a
// centimetre, what the printed millimetres of a position on its edge leave; true for no band
// ('\0') or a letter that names none.
bool InUtmBand(LatitudeDegrees lat, char band);

// The letter written after a UTM zone (32U, 32 s): none ('\0'), n or N for the north, s for
// the south, or a latitude band C..X in either case (C to M south) that the position must lie
// in. S alone is both band S and the south, so it is taken for neither (kAmbiguous); any other
// letter is kUnknown. The window's zone field and the converter's lines read it by this rule.
enum class UtmZoneLetterKind { kHemisphere, kBand, kAmbiguous, kUnknown };
struct UtmZoneLetter {
  UtmZoneLetterKind kind = UtmZoneLetterKind::kHemisphere;
  bool south = false;
  char band = '\0';  // upper case, for kBand
};
UtmZoneLetter ReadUtmZoneLetter(char letter);

// The zone the command-line converter projects into by default, by the floor rule: 6-degree
// zones from 180 W, a boundary belonging to the zone east of it (6 E is zone 32, 12 E zone
// 33, where the label rule says 32 for both; 180 E and 180 W zone 1), as EPSG's zones and
// PROJ's +zone are drawn. The Norway and Svalbard exceptions are not applied. 0 for a
// non-finite longitude.
int UtmZoneOf(LongitudeDegrees lon);

// The UTM zone of a position with MGRS's exceptions: Norway's 32V from 3 E, Svalbard's 31X,
// 33X, 35X and 37X; otherwise UtmZoneOf. 0 outside kMgrsSouthLimit to kMgrsNorthLimit (the
// polar references) or for a non-finite position.
int MgrsZoneOf(GeoDegrees position);

// Gauss-Krueger strips are 3 degrees wide, strip N about the central meridian 3N degrees;
// around the globe they are numbered 1 to kStrips, 120 on the zero meridian.
inline constexpr double kStripWidth = 3.0;
inline constexpr int kStrips = 120;

// The strip next to the nearest one on a point's side, for the Nachbarstreifen: +1 (the
// eastern) or -1. `stripIndex` is the longitude in strip widths, `nearest` the nearest strip
// number. A point on the central meridian goes east; "on" means within 1e-12 of a strip width
// (3e-12 degrees): what degrees typed for a meridian keep of it through radians and back, and
// what the arctangent of a cartesian input leaves of an exact meridian (11 units in the last
// place at 15 E). The window and the converter decide by this one rule.
inline int NeighbourStep(double stripIndex, double nearest) {
  constexpr double kOnMeridian = 1e-12;  // strip widths
  return stripIndex - nearest >= -kOnMeridian ? 1 : -1;
}

// The command-line converter's strip 1..kStrips: the nearest central meridian (an exact half
// going to the even one), or with `neighbour` the one next to it on the point's side. 0 for a
// non-finite longitude.
int StripOf(LongitudeDegrees lon, bool neighbour);

// How far the projections hold, in degrees from the central meridian: Gauss-Krueger a strip
// and a half, UTM a zone and a degree beyond its neighbour's edge (so that zone 32 covers all
// of Germany).
inline constexpr double kStripReach = 4.5;
inline constexpr double kUtmZoneReach = 7.0;

// The signed distance of a longitude east of a central meridian, in [-180, 180].
inline double FromCentralMeridian(LongitudeDegrees lon, double centralMeridian) {
  return AngleInHalfTurn(lon.value - centralMeridian);
}

// Whether a position to be projected lies within `reach` of its central meridian (d as
// FromCentralMeridian gives it); a round trip may leave the edge by its rounding, so a tenth of
// a millimetre (1e-9 degrees) beyond counts as on it.
inline bool WithinReach(double d, double reach) {
  constexpr double kReachEdge = 1e-9;  // degrees
  return std::fabs(d) <= reach + kReachEdge;
}

// The same for a position read from grid values, at its latitude: it may also lie up to a
// metre beyond along its parallel, the half diagonal of a metre's rounding, so that every
// value written at any precision reads back (near the poles, where the meridians meet, every
// longitude).
inline bool WithinReadReach(double d, double reach, LatitudeDegrees lat) {
  constexpr double kReadReachMetres = 1.0;
  constexpr double kMetresPerDegree = 111320.0;  // of the equator; times the cosine on a parallel
  constexpr double kDegree = std::numbers::pi / 180.0;
  return WithinReach(d, reach) ||
         (std::fabs(d) - reach) * kMetresPerDegree * std::cos(lat.value * kDegree) <=
             kReadReachMetres;
}

// The distance east of the central meridian in metres (false easting taken off) must stay
// within the strip's or zone's million: -500 000 up to, not including, +500 000, as the floor
// of the easting reads the strip back. A value within a micrometre outside is put on the
// million's edge first. False, `offset` unchanged, when it lies beyond.
inline bool IntoMillion(double& offset) {
  constexpr double kHalf = kGaussKruegerFalseEasting;  // UTM's too
  constexpr double kMillionEdge = 1e-6;                // metres
  double o = offset;
  if (o < -kHalf && o >= -kHalf - kMillionEdge) o = -kHalf;
  if (o >= kHalf && o <= kHalf + kMillionEdge) o = kHalf - kMillionEdge;
  if (!(o >= -kHalf && o < kHalf)) return false;  // as floor reads it
  offset = o;
  return true;
}

}  // namespace vermatik
