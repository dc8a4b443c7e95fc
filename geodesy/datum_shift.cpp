// The datum shift of datum_shift.h; its form, signs and accuracy are described there.

#include "geodesy/datum_shift.h"

#include "geodesy/position.h"

namespace vermatik {
namespace {

constexpr double kScale = 0.99999122;      // 1 - 8.78e-6
constexpr double kRotZ = 1.368144208e-05;  // radians, 2.822"
constexpr double kRotY = 7.514612057e-07;  // radians, 0.155"
constexpr double kRotX = 2.540423689e-06;  // radians, 0.524"
constexpr double kShiftX = -585.7;         // metres
constexpr double kShiftY = -87.0;
constexpr double kShiftZ = -409.2;

// The rotation matrix of datum_shift.h and its inverse by the adjugate, M^-1 = adj(M) / det(M).
struct Matrix3 {
  double m[3][3];
};

constexpr Matrix3 kRotation{{{1.0, -kRotZ, -kRotY}, {kRotZ, 1.0, kRotX}, {kRotY, -kRotX, 1.0}}};

constexpr Matrix3 Inverse(const Matrix3& a) {
  const auto& m = a.m;
  Matrix3 adj{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      adj.m[i][j] = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
    }
  }
  const double det = m[0][0] * adj.m[0][0] + m[0][1] * adj.m[1][0] + m[0][2] * adj.m[2][0];
  for (auto& row : adj.m) {
    for (double& v : row) v /= det;
  }
  return adj;
}

constexpr Matrix3 kInverseRotation = Inverse(kRotation);

}  // namespace

Cartesian BesselToGps(Cartesian bessel) {
  const double x = (bessel.x - kShiftX) / kScale;
  const double y = (bessel.y - kShiftY) / kScale;
  const double z = (bessel.z - kShiftZ) / kScale;
  const auto& m = kInverseRotation.m;
  return {m[0][0] * x + m[0][1] * y + m[0][2] * z, m[1][0] * x + m[1][1] * y + m[1][2] * z,
          m[2][0] * x + m[2][1] * y + m[2][2] * z};
}

Cartesian GpsToBessel(Cartesian gps) {
  const auto [x, y, z] = gps;
  return {kScale * (x - kRotZ * y - kRotY * z) + kShiftX,
          kScale * (kRotZ * x + y + kRotX * z) + kShiftY,
          kScale * (kRotY * x - kRotX * y + z) + kShiftZ};
}

BesselPosition GpsToBesselGeographic(GeoDegrees gps, Ellipsoid bessel) {
  const Cartesian shifted = GpsToBessel(GeoToCartesian(ToRadians(gps), Wgs84Ellipsoid));
  return {ToDegrees(CartesianToGeo(shifted, bessel)), shifted};
}

GeoDegrees BesselToGpsGeographic(GeoDegrees bessel, Ellipsoid besselAxes) {
  const auto toGps = [besselAxes](GeoDegrees p) {
    return ToDegrees(
        CartesianToGeo(BesselToGps(GeoToCartesian(ToRadians(p), besselAxes)), Wgs84Ellipsoid));
  };
  // One pass finds the Bessel height to a micrometre: the shift's height change varies by the
  // scale, 9e-6 of the difference.
  const double height = bessel.height;
  GeoDegrees start = bessel;
  start.height = height - (toGps(bessel).height - height);
  GeoDegrees gps = toGps(start);
  gps.height = height;
  return gps;
}

}  // namespace vermatik
