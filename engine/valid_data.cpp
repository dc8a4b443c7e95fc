/*
 * Answers from the state's own fields, without converting anything or changing it.
 */
#include "engine/valid_data.h"

#include <cmath>

#include "state/coordinate_state.h"

namespace vermatik {
namespace {

constexpr double kPoleDegrees = 90.0;

}  // namespace

bool HasValidData(const CoordinateState& state) { return state.Gueltig; }

bool HasValidPosition(const CoordinateState& state) {
  // A NaN or infinite Breite fails the comparison, so only Laenge needs isfinite.
  const bool onEarth = std::isfinite(state.Laenge) && std::fabs(state.Breite) <= kPoleDegrees;
  return state.Gueltig && onEarth;
}

}  // namespace vermatik
