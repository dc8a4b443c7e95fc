#pragma once

// MGRS (in Germany UTMREF) references on ETRS89 / WGS84 (the two ellipsoids are the same to
// a tenth of a millimetre): the UTM zone and its 8-degree latitude band (C to X without I
// and O, X 12 degrees), two letters naming the 100 km square, then as many digits of easting
// as of northing within it, truncated (never rounded). The squares are lettered as for the
// present WGS84 datum (columns A-H, J-R, S-Z by zone, rows A-V, shifted by five in even
// zones). Zones follow UTM with the exceptions of Norway (32V from 3 E) and Svalbard (31X,
// 33X, 35X, 37X). Between 80 S and 84 N only: the polar (UPS) references are not held.

#include <string>
#include <string_view>

#include "engine/conversion_error.h"
#include "geodesy/utm.h"

namespace vermatik {

inline constexpr int kMgrsMaxDigits = 5;       // of each coordinate: 1 m
inline constexpr int kMgrsMaxReadDigits = 11;  // read: down to micrometres, as others write
inline constexpr double kMgrsSouthLimit = -80.0;
inline constexpr double kMgrsNorthLimit = 84.0;  // exclusive

// The zone of a position with the Norway and Svalbard exceptions; 0 outside 80 S to 84 N or
// for a non-finite position.
int MgrsZoneOf(GeoDegrees position);

// Appends the reference of a position within 80 S to 84 N (see MgrsZoneOf) with `digits`
// (0 to 5) of each coordinate, such as 32UMA7728251048; false, with nothing appended,
// outside.
bool AppendMgrs(std::string& out, GeoDegrees position, int digits);

// The centre of the square a reference names, written without blanks (upper or lower case):
// zone, band, square letters, an even number of digits up to 2 * kMgrsMaxReadDigits. A fault
// with a one-line reason for a reference that names no square of its band.
ConversionFault MgrsToLatLon(std::string_view reference, GeoDegrees& centre);

}  // namespace vermatik
