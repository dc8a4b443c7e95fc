#pragma once

// The converter's reading of an MGRS reference: the square's centre, or the one-line reason
// why the reference names no square (the grid arithmetic is geodesy/mgrs.h's).

#include <string_view>

#include "engine/conversion_error.h"
#include "geodesy/mgrs.h"

namespace vermatik {

// The centre of the square a reference names, written without blanks (see ReadMgrs). A fault
// with a one-line reason for a reference that names no square of its band.
ConversionFault MgrsToLatLon(std::string_view reference, GeoDegrees& centre);

}  // namespace vermatik
