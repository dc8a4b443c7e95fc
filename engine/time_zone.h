#pragma once

// The time zone of a location, in hours east of UT, as the extended dialog derives and shows
// it and as the location file writes it.

#include <optional>
#include <string>

#include "geodesy/position.h"

namespace vermatik {

// A double as the single-precision number the time zone is held in; beyond the float range it
// is infinite (with its sign), where a plain conversion would be undefined.
float ToSingle(double x);

// The time zone the dialog shows for a stored one and a longitude: Round(laenge / 15) (ties to
// even) when the stored zone is more than 2.5 hours off (a zone not yet chosen, 100, always
// is) or not finite, then by whole days into -12..13 (above 13 down, below -12 up).
float DerivedTimeZone(float zone, LongitudeDegrees laenge);

// " GMT" for 0, " MEZ" for 1, else " GMT" for negative and " GMT+" for positive hours with at
// most two decimals (" GMT-3.5", " GMT+5.5"); none outside the open range -13..13 (NaN too).
std::optional<std::string> TimeZoneText(float tz);

}  // namespace vermatik
