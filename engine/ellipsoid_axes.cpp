/*
 * Judges pairs of ellipsoid axes and takes over typed ones. Typed values and the range text are in
 * kilometres, everything else in metres; a refused pair leaves the current ellipsoid in force and
 * names the axis to correct.
 */
#include "engine/ellipsoid_axes.h"

#include <cmath>

#include "engine/range_text.h"
#include "geodesy/units.h"
#include "text/messages.h"

namespace vermatik {
namespace {

constexpr double kSmallestAxisKm = 1000.0;
constexpr double kLargestAxisKm = 100000.0;
constexpr double kSmallestAxis = kSmallestAxisKm * kMetresPerKm;
constexpr double kLargestAxis = kLargestAxisKm * kMetresPerKm;

bool InRange(double axis) { return axis >= kSmallestAxis && axis <= kLargestAxis; }

}  // namespace

// The squares must be normal numbers too: an axis of 1e200 is finite, but its square overflows to
// infinity, and that of 1e-200 becomes zero.
bool IsSoundEllipsoid(double a, double b) {
  return IsUsableEllipsoid(Ellipsoid{a, b}) && std::isnormal(a * a) && std::isnormal(b * b);
}

bool AreAxesInRange(double a, double b) {
  return IsSoundEllipsoid(a, b) && InRange(a) && InRange(b);
}

std::string AxesRangeText() {
  return RangeText(kAxesRangeStart, kSmallestAxisKm, kLargestAxisKm, kAxesRangeEnd);
}

AxesTakenOver TakeOverAxes(std::optional<double> aKm, std::optional<double> bKm,
                           Ellipsoid current) {
  // With neither axis given, the current ellipsoid is returned without a range test.
  if (!aKm && !bKm) return {current, AxisFault::kNone};
  const double a = aKm ? *aKm * kMetresPerKm : current.a;
  const double b = bKm ? *bKm * kMetresPerKm : current.b;
  if (AreAxesInRange(a, b)) return {{a, b}, AxisFault::kNone};
  // Here a is tried as both axes, so b has no say: 500 km for a blames a, otherwise b is named. If
  // only one axis was typed, the next two lines blame that one.
  AxisFault fault = AreAxesInRange(a, a) ? AxisFault::kB : AxisFault::kA;
  if (!aKm) fault = AxisFault::kB;
  if (!bKm) fault = AxisFault::kA;
  return {current, fault};
}

}  // namespace vermatik
