// UTM zone label, and the converter's zone by the floor rule.
//
// Follows the program's historic rule: zone Round((lon + 180 + 3) / 6), band index
// Round(lat / 8 + 9.5), letters from C skipping I and O, ties to even at the boundaries.
// Known deviations:
// - The longitude shifted by 180 is reduced into (0, 360] by fmod instead of repeated
//   subtraction of 360, which never ends for huge values; above 0 both give the same value,
//   exactly. Values at or below 0 (longitudes at or west of 180 W) are reduced too, so that
//   -180 gives zone 60 like 180, and -181 gives 60 like 179, never zone 0 or below; the zone
//   therefore never leaves 1..60, whatever the longitude.
// - Exactly 80 N would give band index 20 (the letter Y); it is kept in band X, whose
//   northern edge it is.
// - Non-finite arguments give the empty label, like latitudes beyond 80.

#include "geodesy/utm_zone.h"

#include <charconv>
#include <cmath>

#include "geodesy/rounding.h"

namespace vermatik {

std::string UtmZoneLabel(double lon, double lat) {
  constexpr int kLastBand = 19;  // X
  if (!std::isfinite(lon) || !(std::fabs(lat) <= kUtmLimitDegrees)) return {};

  double fromAntimeridian = std::fmod(lon + 180.0, 360.0);
  if (fromAntimeridian <= 0.0) fromAntimeridian += 360.0;
  const int zone = Round((fromAntimeridian + 3.0) / 6.0);  // 1..60

  int band = Round(lat / 8.0 + 9.5);
  if (band > kLastBand) band = kLastBand;
  char letter = static_cast<char>('C' + band);
  if (letter >= 'I') ++letter;
  if (letter >= 'O') ++letter;

  char digits[8];
  std::string label(digits, std::to_chars(digits, digits + sizeof digits, zone).ptr);
  label += ' ';
  label += letter;
  return label;
}

int UtmZoneOf(double lon) {
  constexpr double kZoneWidth = 6.0;
  if (!std::isfinite(lon)) return 0;
  // Both remainders are exact, so 6.0 stays on its boundary; the first comes before adding
  // 180, which a longitude beyond 2^53 would swallow.
  double reduced = std::fmod(std::fmod(lon, 360.0) + 180.0, 360.0);
  if (reduced < 0.0) reduced += 360.0;
  const int zone = static_cast<int>(std::floor(reduced / kZoneWidth)) + 1;
  return zone > kUtmZones ? kUtmZones : zone;
}

bool UtmBandLatitudes(char band, double& south, double& north) {
  constexpr double kBandHeight = 8.0;
  constexpr double kHighestBandTop = 84.0;  // band X reaches 12 degrees
  if (band < 'C' || band > 'X' || band == 'I' || band == 'O') return false;
  int index = band - 'C';
  if (band > 'I') --index;
  if (band > 'O') --index;
  south = -kUtmLimitDegrees + kBandHeight * index;
  north = band == 'X' ? kHighestBandTop : south + kBandHeight;
  return true;
}

}  // namespace vermatik
