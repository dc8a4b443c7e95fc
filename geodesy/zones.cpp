// UTM zones and bands, MGRS's zones, Gauss-Krueger strips, and the projections' reach.
//
// The zone label follows the program's historic rule: zone Round((lon + 180 + 3) / 6), band
// index Round(lat / 8 + 9.5), letters from C skipping I and O, ties to even at the boundaries.
// Known deviations:
// - The longitude shifted by 180 is reduced into (0, 360] by whole turns at once instead of
//   repeated subtraction of 360, which never ends for huge values; above 0 both give the same
//   value, exactly. Values at or below 0 (longitudes at or west of 180 W) are reduced too, so
//   that -180 gives zone 60 like 180, and -181 gives 60 like 179, never zone 0 or below; the
//   zone therefore never leaves 1..60, whatever the longitude.
// - Exactly 80 N would give band index 20 (the letter Y); it is kept in band X, whose
//   northern edge it is.
// - Non-finite arguments give the empty label, like latitudes beyond 80.

#include "geodesy/zones.h"

#include <charconv>
#include <cmath>

#include "geodesy/angles.h"
#include "geodesy/rounding.h"
#include "geodesy/utm.h"

namespace vermatik {
namespace {

constexpr double kZoneWidth = 6.0;
constexpr double kBandHeight = 8.0;
// IntoMillion's half million is both grids' false easting.
static_assert(kGaussKruegerFalseEasting == kUtmFalseEasting);

// The band of kUtmBandLetters[index], index 0..19.
UtmBand UtmBandOfIndex(int index) {
  constexpr double kHighestBandTop = 84.0;  // band X reaches 12 degrees
  const double south = -kUtmLimitDegrees + kBandHeight * index;
  const bool last = index == static_cast<int>(kUtmBandLetters.size()) - 1;
  return {LatitudeDegrees(south), LatitudeDegrees(last ? kHighestBandTop : south + kBandHeight)};
}

}  // namespace

std::string UtmZoneLabel(GeoDegrees position) {
  constexpr int kLastBand = 19;  // X
  const double lon = position.lon.value;
  const double lat = position.lat.value;
  if (!std::isfinite(lon) || !(std::fabs(lat) <= kUtmLimitDegrees)) return {};

  // 180 is added before the reduction, as the historic rule adds it.
  double fromAntimeridian = AngleInTurn(lon + 180.0);
  if (fromAntimeridian == 0.0) fromAntimeridian = 360.0;
  const int zone = Round((fromAntimeridian + 3.0) / kZoneWidth);  // 1..60

  int band = Round(lat / kBandHeight + 9.5);  // 0..20
  if (band > kLastBand) band = kLastBand;
  const char letter = kUtmBandLetters[static_cast<std::size_t>(band)];

  char digits[8];
  std::string label(digits, std::to_chars(digits, digits + sizeof digits, zone).ptr);
  label += ' ';
  label += letter;
  return label;
}

int UtmZoneOf(LongitudeDegrees lon) {
  if (!std::isfinite(lon.value)) return 0;
  // Reduced before adding 180, which a longitude beyond 2^53 would swallow; 180 E and W come
  // to 360 and 0, both the west edge of zone 1.
  const double reduced = AngleInTurn(AngleInHalfTurn(lon.value) + 180.0);
  const int zone = static_cast<int>(std::floor(reduced / kZoneWidth)) + 1;
  return zone > kUtmZones ? kUtmZones : zone;
}

int MgrsZoneOf(GeoDegrees position) {
  const double lat = position.lat.value;
  const double lon = position.lon.value;
  if (!(lat >= kMgrsSouthLimit && lat < kMgrsNorthLimit) || !std::isfinite(lon)) return 0;
  const double east = AngleInHalfTurn(lon);  // 180 lies in no widened zone either way
  if (lat >= 56.0 && lat < 64.0 && east >= 3.0 && east < 12.0) return 32;  // Norway
  if (lat >= 72.0 && east >= 0.0 && east < 42.0) {                         // Svalbard
    if (east < 9.0) return 31;
    if (east < 21.0) return 33;
    if (east < 33.0) return 35;
    return 37;
  }
  return UtmZoneOf(position.lon);
}

int UtmBandIndexOf(LatitudeDegrees lat) {
  const int last = static_cast<int>(kUtmBandLetters.size()) - 1;
  const int band = static_cast<int>(std::floor((lat.value + kUtmLimitDegrees) / kBandHeight));
  return band < last ? band : last;
}

std::optional<UtmBand> UtmBandLatitudes(char band) {
  const std::size_t index = kUtmBandLetters.find(band);
  if (band == '\0' || index == std::string_view::npos) return std::nullopt;
  return UtmBandOfIndex(static_cast<int>(index));
}

bool InUtmBand(LatitudeDegrees lat, char band) {
  constexpr double kBandTolerance = 1e-7;  // degrees: a centimetre
  const std::optional<UtmBand> b = UtmBandLatitudes(band);
  return !b || (lat.value >= b->south.value - kBandTolerance &&
                lat.value <= b->north.value + kBandTolerance);
}

UtmZoneLetter ReadUtmZoneLetter(char letter) {
  if (letter == '\0' || letter == 'n' || letter == 'N') return {};
  if (letter == 's') return {UtmZoneLetterKind::kHemisphere, true};
  if (letter == 'S') return {UtmZoneLetterKind::kAmbiguous};
  const char band = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A')
                                                     : letter;
  if (!UtmBandLatitudes(band)) return {UtmZoneLetterKind::kUnknown};
  return {UtmZoneLetterKind::kBand, band <= 'M', band};
}

int StripOf(LongitudeDegrees lon, bool neighbour) {
  if (!std::isfinite(lon.value)) return 0;
  const double q = AngleInHalfTurn(lon.value) / kStripWidth;  // exact reduction
  // Ties to even by the rounding of one addition, in the default rounding mode (nearbyint is
  // a library call on plain x86-64): 1.5 * 2^52 leaves no bits for a fraction of |q| <= 60.
  constexpr double kNoFraction = 6755399441055744.0;
  double strip = (q + kNoFraction) - kNoFraction;
  if (neighbour) strip += NeighbourStep(q, strip);
  int s = static_cast<int>(strip);
  while (s < 1) s += kStrips;  // at most twice: strip is within -61..61
  while (s > kStrips) s -= kStrips;
  return s;
}

}  // namespace vermatik
