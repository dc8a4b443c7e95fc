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

namespace vermatik {

class FieldDialog;

inline constexpr std::size_t kLocationRecordChars = 55;

// Laenge in degrees brought into -180..180 by whole turns, as repeated subtraction or addition
// of 360 gives (> 180 goes down, < -180 goes up, 180 and -180 stay). A non-finite value comes
// back unchanged.
double NormalizeLongitude(double laenge);

// A double as the single-precision number the time zone is held in; beyond the float range it
// is infinite (with its sign), where a plain conversion would be undefined.
float ToSingle(double x);

// " GMT" for 0, " MEZ" for 1, else " GMT" for negative and " GMT+" for positive hours with at
// most two decimals (" GMT-3.5", " GMT+5.5"); none outside the open range -13..13 (NaN too).
std::optional<std::string> TimeZoneText(float tz);

// The 55 bytes of one line, without its line end; none when tz has no text.
std::optional<std::string> BuildLocationRecord(std::string_view name, std::string_view country,
                                               double breite, double laenge, float tz);

// The command of button "Zu Ortsdatei &hinzufügen": name, country and time zone from the
// fields, the position from the state (whose Laenge is brought into -180..180 on the way),
// appended to the file named by OrtsDatName of Sternrad's profile (default "ORTE.DAT"), which
// must exist. Every refusal shows its box, a file that cannot be written too; a missing name or
// bad time zone writes nothing.
void AppendLocationRecord(FieldDialog& dialog);

}  // namespace vermatik
