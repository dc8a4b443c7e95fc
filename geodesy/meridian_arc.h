#pragma once

// The length of the meridian, as the inverse projection and the main window's range check
// take it.

#include <numbers>

#include "geodesy/ellipsoid.h"

namespace vermatik {

// Metres of meridian arc per radian of rectifying latitude: (A + B) / 2 (1 + n^2/4 + n^4/64)
// in the third flattening n (F. R. Helmert, 1880). The first term left out, n^6/256, is below
// 1e-18 of it for the earth's ellipsoids.
constexpr double RectifyingRadius(Ellipsoid e) {
  const double n = (e.a - e.b) / (e.a + e.b);
  const double n2 = n * n;
  return (e.a + e.b) / 2.0 * (1.0 + n2 / 4.0 + n2 * n2 / 64.0);
}

// The meridian arc from the equator to a pole, in metres: the Hochwert of the poles. Bessel's
// is 10000855.765 m. The forward projection's own series gives 4 micrometres more at the
// poles (its mean meridian radius is not the rectifying radius); the inverse takes up to a
// millimetre past this as the pole.
constexpr double QuarterMeridian(Ellipsoid e) {
  return RectifyingRadius(e) * (std::numbers::pi / 2.0);
}

}  // namespace vermatik
