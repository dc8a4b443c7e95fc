#pragma once

// How the main window and the clipboard report show a position alike.

namespace vermatik {

// Added to the angles before they are shown and cut into degrees, minutes and seconds, so
// that a value stored a hair below a round number still shows the round number.
inline constexpr double kDisplayNudgeDegrees = 0.0000001;

// The UTM label is shown only within the UTM bands (UtmZoneLabel's own limit).
inline constexpr double kUtmLimitDegrees = 80.0;

}  // namespace vermatik
