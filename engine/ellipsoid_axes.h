#pragma once

// The Bessel axes the extended dialog takes over and the conversions compute on.

#include <optional>
#include <string>

#include "geodesy/ellipsoid.h"

namespace vermatik {

// Semi-axes in metres that the cartesian conversions can work with: 0 < b <= a, and both
// squares normal doubles (no overflow, no underflow to 0).
bool IsSoundEllipsoid(double a, double b);

// Sound, and each axis within 1000..100000 km: an earth-sized body, so that axes typed in
// metres into the kilometre fields are refused.
bool AreAxesInRange(double a, double b);

// The box of a refused pair: the range AreAxesInRange takes, in km, and that b may not exceed
// a.
std::string AxesRangeText();

// Which axis field a refusal of the pair points at.
enum class AxisFault { kNone, kA, kB };

struct AxesTakenOver {
  Ellipsoid axes;  // the axes from now on, metres
  AxisFault fault = AxisFault::kNone;
};

// "OK" of the extended dialog: each field that holds a number (aKm, bKm; none for a field that
// holds none) sets its axis, the other keeps current. A resulting pair that AreAxesInRange
// refuses is not taken over at all; the fault then names the field to correct (b where a alone
// would do, else a; the field that holds a number where only one does).
AxesTakenOver TakeOverAxes(std::optional<double> aKm, std::optional<double> bKm, Ellipsoid current);

}  // namespace vermatik
