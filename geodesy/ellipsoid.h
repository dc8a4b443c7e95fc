#pragma once

#include <limits>

namespace vermatik {

// A reference ellipsoid by its semi-axes in metres. A zero axis means "unspecified": every
// operation then computes on BesselEllipsoid (see ResolveEllipsoid).
struct Ellipsoid {
  double a = 0.0;  // semi-major (equatorial) axis, m
  double b = 0.0;  // semi-minor (polar) axis, m
};

inline constexpr Ellipsoid BesselEllipsoid{6377397.155, 6356078.96325};
inline constexpr Ellipsoid Wgs84Ellipsoid{6378137.0, 6356752.31425};

// The ellipsoids as defined, by the semi-major axis and the inverse flattening: Bessel 1841
// (EPSG 7004, PROJ's +ellps=bessel; b = 6356078.962818 m, 0.43 mm shorter than the window's
// editable BesselEllipsoid) and GRS80 (EPSG 7019, the ellipsoid of ETRS89). The command-line
// converter computes on these, so that its numbers meet the official test values.
inline constexpr double kBessel1841InverseFlattening = 299.1528128;
inline constexpr Ellipsoid Bessel1841Ellipsoid{
    6377397.155, 6377397.155 * (1.0 - 1.0 / kBessel1841InverseFlattening)};
inline constexpr double kGrs80InverseFlattening = 298.257222101;
inline constexpr Ellipsoid Grs80Ellipsoid{6378137.0,
                                          6378137.0 * (1.0 - 1.0 / kGrs80InverseFlattening)};

// WGS 84 as defined (EPSG 7030, 1/f = 298.257223563): the ellipsoid of EPSG's WGS 84 codes,
// of MGRS and of GeographicLib; its b is 5 micrometres shorter than the window's
// Wgs84Ellipsoid, 0.1 mm longer than GRS80's.
inline constexpr double kWgs84InverseFlattening = 298.257223563;
inline constexpr Ellipsoid Wgs84DefinedEllipsoid{6378137.0,
                                                 6378137.0 * (1.0 - 1.0 / kWgs84InverseFlattening)};

// The axes an operation computes with: the whole record is replaced by BesselEllipsoid when
// either axis is 0 (or -0), as the settings' axes may be cleared by the user.
constexpr Ellipsoid ResolveEllipsoid(Ellipsoid e) {
  return (e.a == 0.0 || e.b == 0.0) ? BesselEllipsoid : e;
}

// True for an oblate or spherical ellipsoid with finite axes, 0 < B <= A. Every operation
// gives NaN results for axes that fail this test (after ResolveEllipsoid).
constexpr bool IsUsableEllipsoid(Ellipsoid e) {
  return e.b > 0.0 && e.b <= e.a && e.a < std::numeric_limits<double>::infinity();
}

}  // namespace vermatik
