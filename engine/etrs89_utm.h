#pragma once

// The main window's ETRS89 / UTM: the zone field as the user types it, the checks of a typed
// UTM position, and the UTM of an ETRS89 position. The projection is geodesy's UTM
// (geodesy/utm.h), the one vermatik-convert writes and reads; the zone by the floor rule, as
// the converter chooses it.

#include <string_view>

#include "engine/conversion_error.h"
#include "geodesy/position.h"
#include "geodesy/utm.h"

namespace vermatik {

// One zone's million: a typed easting without the zone's millions lies below it.
inline constexpr double kUtmZoneMillion = 1000000.0;

// The zone field: a zone 1..60, then optionally a letter, fixed to it or after blanks: n or N
// for the north, s for the south, or a latitude band C..X (without I and O, any case; C to M
// south) that the position must lie in. S alone is both band S and the south: refused.
struct UtmZoneField {
  ConversionError error = ConversionError::kNone;  // kZone for a text that is no zone
  bool given = false;                              // false: the field is empty
  int zone = 0;
  bool south = false;
  char band = '\0';  // upper case; '\0' when none was typed
};
UtmZoneField ReadUtmZoneField(std::string_view text);

// A typed UTM position: the zone field, the Ostwert (with the zone in its millions, as in
// 32477276.21, when the zone field is empty or names the same zone) and the Nordwert, metres.
// On success `utm` holds zone, hemisphere, easting without the zone's millions and northing,
// and `etrs89` the position (longitude in -180..180, height 0). Refused: a missing or
// contradicting zone (kZone), an easting outside 0..1000000 m or farther than 7 degrees from
// the central meridian (kEasting), a northing outside 0..10000000 m or beyond the pole
// (kNorthing), a position outside the band typed (kUtmBand).
struct UtmReading {
  ConversionError error = ConversionError::kNone;
  UtmCoordinates utm;
  GeoDegrees etrs89;
};
UtmReading ReadUtm(const UtmZoneField& zone, double ostwert, double nordwert);

// The UTM of an ETRS89 position in the zone of its longitude (6 E in zone 32, 12 E in 33).
// Non-finite for a non-finite position.
UtmCoordinates UtmOfEtrs89(GeoDegrees etrs89);

}  // namespace vermatik
