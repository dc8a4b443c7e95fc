#pragma once

namespace vermatik {

// A reference ellipsoid by its semi-axes in metres. A zero axis means "unspecified": the
// Gauss-Krueger operations then use BesselEllipsoid; the cartesian ones do not.
struct Ellipsoid {
  double A = 0.0;  // semi-major (equatorial) axis, m
  double B = 0.0;  // semi-minor (polar) axis, m
};

inline constexpr Ellipsoid BesselEllipsoid{6377397.155, 6356078.96325};
inline constexpr Ellipsoid Wgs84Ellipsoid{6378137.0, 6356752.31425};

}  // namespace vermatik
