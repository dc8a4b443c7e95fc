#pragma once

// The Bessel axes the extended dialog takes over.

namespace vermatik {

// Semi-axes in metres that the cartesian conversions can work with: 0 < b <= a, and both
// squares normal doubles (no overflow, no underflow to 0).
bool IsSoundEllipsoid(double a, double b);

}  // namespace vermatik
