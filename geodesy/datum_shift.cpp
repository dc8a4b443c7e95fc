// GPS (WGS84) to Bessel datum shift.
//
// A seven-parameter similarity transformation with the program's historic parameters, in the
// small-angle form: the rotation matrix is not orthonormalised, and the scale multiplies the
// rotated vector before the translation is added.
//
// Sign conventions (the rotations can be read two ways; these are the signs that hold):
//   X' = s (    X - rz Y - ry Z) + tX
//   Y' = s ( rz X +    Y + rx Z) + tY
//   Z' = s ( ry X - rx Y +    Z) + tZ
// As rotations of the point that is +rz about Z, but -rx about X and -ry about Y: the three
// terms do not share one sense.

#include "geodesy/cartesian.h"

namespace vermatik {
namespace {

constexpr double kScale = 0.99999122;      // 1 - 8.78e-6
constexpr double kRotZ = 1.368144208e-05;  // radians, 2.822"
constexpr double kRotY = 7.514612057e-07;  // radians, 0.155"
constexpr double kRotX = 2.540423689e-06;  // radians, 0.524"
constexpr double kShiftX = -585.7;         // metres
constexpr double kShiftY = -87.0;
constexpr double kShiftZ = -409.2;

}  // namespace

Cartesian GpsToBessel(Cartesian gps) {
  const auto [x, y, z] = gps;
  return {kScale * (x - kRotZ * y - kRotY * z) + kShiftX,
          kScale * (kRotZ * x + y + kRotX * z) + kShiftY,
          kScale * (kRotY * x - kRotX * y + z) + kShiftZ};
}

}  // namespace vermatik
