#pragma once

// Degrees, minutes and seconds of an angle as both windows show them, the seconds to one
// decimal.

namespace vermatik {

struct AngleParts {
  double degrees = 0.0;  // whole degrees
  double minutes = 0.0;  // whole minutes, 0..59
  double seconds = 0.0;  // never shown as 60.0
};

// v: a non-negative angle in degrees. Seconds that would show as 60.0 carry into the next
// minute: 0.05" (1/72000 degree) is added where Frac(v * 60) * 600 rounds to 600 (ties to
// even); where the seconds still show as 60.0 (v a few units of the last place below a
// boundary, or so large that v * 60 keeps fewer fraction bits than Frac(v) * 60), the parts
// themselves are counted on.
AngleParts SplitAngle(double v);

}  // namespace vermatik
