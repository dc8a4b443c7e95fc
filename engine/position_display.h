#pragma once

// How the main window and the clipboard report show a position alike. Both show the UTM label
// only within kUtmLimitDegrees (geodesy/zones.h), where UtmZoneLabel gives one.

namespace vermatik {

// Added to the angles before they are shown and cut into degrees, minutes and seconds, so
// that a value stored a hair below a round number still shows the round number.
inline constexpr double kDisplayNudgeDegrees = 0.0000001;

}  // namespace vermatik
