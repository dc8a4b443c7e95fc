/*
 * Screens axis pairs before use: 1e200 is finite, yet its square overflows.
 */
#include "convert/ellipsoid_axes.h"

#include <cmath>

#include "geodesy/ellipsoid.h"

namespace vermatik {

bool IsSoundEllipsoid(double a, double b) {
  return IsUsableEllipsoid(Ellipsoid{a, b}) && std::isnormal(a * a) && std::isnormal(b * b);
}

}  // namespace vermatik
