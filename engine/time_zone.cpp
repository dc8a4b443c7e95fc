#include "engine/time_zone.h"

#include <cmath>
#include <limits>

#include "geodesy/rounding.h"
#include "text/real_to_text.h"

namespace vermatik {
namespace {

// A stored time zone this far from the longitude's is replaced by the longitude's.
constexpr double kZoneToleranceHours = 2.5;
constexpr double kDegreesPerHour = 15.0;
constexpr float kHighestZone = 13.0f;
constexpr float kLowestZone = -12.0f;
constexpr float kHoursPerDay = 24.0f;

constexpr float kZoneLimitHours = 13.0f;  // the range a zone text exists for is open at both ends

}  // namespace

float ToSingle(double x) {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (x > kMax) return kInfinity;
  if (x < -kMax) return -kInfinity;
  return static_cast<float>(x);  // NaN stays NaN
}

float DerivedTimeZone(float zone, LongitudeDegrees laenge) {
  const double hours = laenge.value / kDegreesPerHour;
  if (!std::isfinite(zone) || std::fabs(zone - hours) > kZoneToleranceHours) {
    zone = static_cast<float>(Round(hours));  // NaN gives 0, huge values saturate
  }
  // Whole days first, or a huge value would never get down; both ways are exact.
  if (zone > kHighestZone || zone < kLowestZone) zone = std::fmod(zone, kHoursPerDay);
  while (zone > kHighestZone) zone -= kHoursPerDay;
  while (zone < kLowestZone) zone += kHoursPerDay;
  return zone;
}

std::optional<std::string> TimeZoneText(float tz) {
  if (tz == 0.0f) return " GMT";
  if (tz == 1.0f) return " MEZ";
  if (tz > -kZoneLimitHours && tz < 0.0f) return " GMT" + RealToText(tz, 1, -2);
  if (tz > 0.0f && tz < kZoneLimitHours) return " GMT+" + RealToText(tz, 1, -2);
  return std::nullopt;
}

}  // namespace vermatik
