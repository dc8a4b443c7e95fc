/*
 * Reads typed UTM entries into an ETRS89 position and computes UTM coordinates from such a
 * position. The zone field is parsed first, and its result, errors included, goes into ReadUtm,
 * which checks zone, easting and northing before it converts and then checks the position that
 * comes out. The first failed check decides the error.
 */
#include "engine/etrs89_utm.h"

#include <cmath>
#include <limits>

#include "geodesy/angles.h"
#include "geodesy/zones.h"

namespace vermatik {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

UtmZoneField ReadUtmZoneField(std::string_view text) {
  UtmZoneField field;
  std::size_t k = 0;
  const auto skipBlanks = [&] {
    while (k < text.size() && IsBlank(text[k])) ++k;
  };
  skipBlanks();
  if (k == text.size()) return field;
  field.given = true;
  field.error = ConversionError::kZone;
  // Two digits at most: a longer number is no zone, and the count cannot overflow.
  int zone = 0;
  int digits = 0;
  // A third digit is still read so that the test below can refuse it: "032" counts three digits
  // and fails, although its value is 32.
  while (k < text.size() && IsDigit(text[k]) && digits < 3) {
    zone = zone * 10 + (text[k] - '0');
    ++digits;
    ++k;
  }
  if (digits == 0 || digits > 2 || zone < 1 || zone > kUtmZones) return field;
  skipBlanks();
  char letter = '\0';
  if (k < text.size() && IsLetter(text[k])) letter = text[k++];
  skipBlanks();
  if (k != text.size()) return field;
  // Stored before the letter is judged, so a refused letter still leaves the zone number in the
  // field.
  field.zone = zone;
  const UtmZoneLetter read = ReadUtmZoneLetter(letter);
  if (read.kind == UtmZoneLetterKind::kAmbiguous || read.kind == UtmZoneLetterKind::kUnknown) {
    return field;
  }
  field.south = read.south;
  field.band = read.band;
  field.error = ConversionError::kNone;
  return field;
}

UtmReading ReadUtm(const UtmZoneField& zone, double ostwert, double nordwert) {
  UtmReading r;
  if (zone.error != ConversionError::kNone) {
    r.error = zone.error;
    return r;
  }
  // Written as a negated condition so that NaN is refused too.
  if (!(ostwert >= 0.0 && std::isfinite(ostwert))) {
    r.error = ConversionError::kEasting;
    return r;
  }
  // The zone in the easting's millions, as Germany's official coordinates often carry it.
  const double prefix = std::floor(ostwert / kUtmZoneMillion);
  int number = zone.zone;
  // 32500000 gives prefix 32 and easting 500000; a typed zone 33 would contradict it. The range is
  // tested before the cast to int.
  if (prefix >= 1.0) {
    if (prefix > kUtmZones || (zone.given && prefix != zone.zone)) {
      r.error = ConversionError::kZone;
      return r;
    }
    number = static_cast<int>(prefix);
    ostwert -= prefix * kUtmZoneMillion;
  } else if (!zone.given) {
    r.error = ConversionError::kZone;
    return r;
  }
  if (!(ostwert < kUtmZoneMillion)) {
    r.error = ConversionError::kEasting;
    return r;
  }
  if (!(nordwert >= 0.0 && nordwert <= kUtmSouthFalseNorthing)) {
    r.error = ConversionError::kNorthing;
    return r;
  }
  // Filled in before the remaining checks, so the caller must look at the error before using these
  // values.
  r.utm = {number, zone.south, ostwert, nordwert};
  r.etrs89 = UtmToLatLon(r.utm);
  if (!std::isfinite(r.etrs89.lat.value) || !std::isfinite(r.etrs89.lon.value)) {
    r.error = ConversionError::kNorthing;  // beyond the pole
    return r;
  }
  // As far as the converter's UTM reaches.
  const double fromMeridian = FromCentralMeridian(r.etrs89.lon, UtmCentralMeridian(number));
  if (!(std::fabs(fromMeridian) <= kUtmZoneReach)) {
    r.error = ConversionError::kEasting;
    return r;
  }
  if (!InUtmBand(r.etrs89.lat, zone.band)) {
    r.error = ConversionError::kUtmBand;
    return r;
  }
  // Near the 180 degree meridian the longitude can pass the half turn, as in zone 60, centred on
  // 177.
  r.etrs89.lon = LongitudeDegrees(AngleInHalfTurn(r.etrs89.lon.value));
  r.etrs89.height = 0.0;
  return r;
}

UtmCoordinates UtmOfEtrs89(GeoDegrees etrs89) {
  const int zone = UtmZoneOf(etrs89.lon);
  // Zone 0 with NaN coordinates tells the caller there is no UTM position.
  if (zone == 0 || !std::isfinite(etrs89.lat.value)) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    return {0, false, kNaN, kNaN};
  }
  etrs89.lon = LongitudeDegrees(AngleInHalfTurn(etrs89.lon.value));
  return LatLonToUtm(etrs89, zone);
}

}  // namespace vermatik
