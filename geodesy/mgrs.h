#pragma once

// MGRS (in Germany UTMREF) references on WGS 84 (the UTM grid on WGS 84 as defined, as
// GeoConvert draws it; on GRS80 the grid lies up to 0.3 mm away): the UTM zone and its 8-degree
// latitude band (C to X without I and O, X 12 degrees), two letters naming the 100 km square, then
// as many digits of easting as of northing within it, truncated (never rounded). The squares are
// lettered as for the present WGS84 datum (columns A-H, J-R, S-Z by zone, rows A-V, shifted by five
// in even zones). Zones follow UTM with the exceptions of Norway (32V from 3 E) and Svalbard (31X,
// 33X, 35X, 37X). North of 84 N and south of 80 S the polar references on UPS (ups.h): no
// zone, the letter Y or Z (A or B in the south) for the half west or east of the zero
// meridian, the square letters of the polar grid, the digits. Digits from 0 (the 100 km
// square) to 11 (a micrometre), as GeoConvert writes them.
// Positions are latitude first, in degrees.

#include <string>
#include <string_view>

#include "geodesy/position.h"
#include "geodesy/zones.h"

namespace vermatik {

inline constexpr int kMgrsMetreDigits = 5;  // of each coordinate: 1 m
inline constexpr int kMgrsMaxDigits = 11;   // a micrometre

// Appends the reference of a position with `digits` (0 to 11) of each coordinate, such as
// 32UMA7728251048 or ZAH0000000000; false, with nothing appended, for a latitude beyond 90 or a
// non-finite position.
bool AppendMgrs(std::string& out, GeoDegrees position, int digits);

// The column letters of a zone's 100 km squares (ABCDEFGH, JKLMNPQR or STUVWXYZ); zone 1..60.
std::string_view MgrsColumnLetters(int zone);
// The column and row letters of a polar band's squares (A, B, Y, Z); empty for another letter.
std::string_view MgrsPolarColumnLetters(char band);
std::string_view MgrsPolarRowLetters(char band);

// Why a reference names no square.
enum class MgrsFault {
  kNone,
  kZone,         // does not start with a zone 1..60
  kBand,         // no band letter C..X after the zone
  kPolarBand,    // a polar band letter (A, B, Y, Z) after a zone
  kNoSuchXZone,  // 32X, 34X, 36X
  kSquare,       // the square letters are not the zone's
  kLetterAmongDigits,
  kDigitCount,   // an odd number of digits, or more than 2 * kMgrsMaxDigits
  kOutsideBand,  // the square lies beyond its band or the zone's reach
};

struct MgrsReading {
  MgrsFault fault = MgrsFault::kNone;
  int zone = 0;       // as read, once the zone is read; 0 for a polar reference
  char band = '\0';   // upper case, once the band is read (A, B, Y, Z: polar)
  GeoDegrees centre;  // of the square named, when there is no fault
};

// The centre of the square a reference names, written without blanks (upper or lower case):
// zone, band, square letters, an even number of digits up to 2 * kMgrsMaxDigits; a polar
// reference without the zone.
MgrsReading ReadMgrs(std::string_view reference);

}  // namespace vermatik
