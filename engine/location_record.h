#pragma once

// Sternrad's location file: a text file of fixed-width lines, one location each, which the
// astronomy program reads and this program only ever appends to. A line is 55 characters of
// code page 1252 and CR LF:
//   1-33  name, ", " and country when there is one, sharp s as "ss", cut to 32, blank-padded
//   34-38 |Breite| to 2 decimals, 39 "N" or "S"
//   40-46 |Laenge| (within -180..180) to 2 decimals, 47 "E" or "W"
//   48-55 the time zone text, blank-padded, cut after column 55

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time_zone.h"
#include "geodesy/position.h"

namespace vermatik {

inline constexpr std::size_t kLocationRecordChars = 55;

// The 55 bytes of one line, without its line end (the position's height is not written), the
// longitude by AngleInHalfTurn (180 and -180 stay as they are); none when tz has no text
// (TimeZoneText).
std::optional<std::string> BuildLocationRecord(std::string_view name, std::string_view country,
                                               GeoDegrees position, float tz);

// The location file's name: OrtsDatName of Sternrad's profile (default "ORTE.DAT"), as the
// program's short name.
std::string LocationFileName();

// Appends record and CR LF to the existing file, all or nothing: false when it could not be
// opened or written, the file then byte for byte as it was.
bool AppendToLocationFile(const std::string& file, std::string_view record);

}  // namespace vermatik
