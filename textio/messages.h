#pragma once

// The program's own texts that more than one part shows or checks: the error boxes' caption
// and messages, in code page 1252 and with the line ends the boxes have always had.

#include <string_view>

namespace vermatik {

// The caption of every error box.
inline constexpr std::string_view kErrorCaption = "FEHLER";

// The caption of a note that is no error.
inline constexpr std::string_view kNoteCaption = "HINWEIS";
// GpsShift=BETA2007, and a GPS position the grid does not cover.
inline constexpr std::string_view kGpsOutsideGrid =
    "Die Position liegt au\xDF" "erhalb des BeTA2007-Gitters:\n\r"
    "die GPS-Koordinaten wurden mit den sieben Parametern umgerechnet.";

// A validated field that holds no number.
inline constexpr std::string_view kBadNumber = "Bitte Ziffern eingeben!";
// Before a file name, for a file that cannot be opened or written.
inline constexpr std::string_view kCannotWrite = "Kann Datei nicht zum Schreiben \xF6" "ffnen: ";
// The extended dialog's commands that need a completed conversion.
inline constexpr std::string_view kNoValidData =
    "Es liegen keine g\xFC" "ltigen Daten vor!\n\r"
    "Bitte erst Koordinaten eingeben und eine Berechnung durchf\xFC" "hren.";
// Ellipsoid axes that make no earth-sized ellipsoid.
inline constexpr std::string_view kBadAxes =
    "Die Achsen in km eingeben, zwischen 1000 und 100000 km;\n\r"
    "b darf nicht gr\xF6\xDF" "er als a sein!";
// A time zone the location file and the hand-off cannot take.
inline constexpr std::string_view kZoneRangeError = "Zeitzone mu\xDF zwischen\n\r-12 und 12 liegen!";
// The location file needs a name.
inline constexpr std::string_view kNoLocationName = "Kein Ortsname eingegeben!";

// Typed values beyond what the main window's conversions can serve.
inline constexpr std::string_view kLaengeRange = "Die L\xE4" "nge mu\xDF zwischen\n\r-360 und 360 Grad liegen!";
inline constexpr std::string_view kBreiteRange = "Die Breite mu\xDF zwischen\n\r-90 und 90 Grad liegen!";
inline constexpr std::string_view kHoeheRange =
    "Die H\xF6" "he mu\xDF zwischen\n\r-1000000 und 10000000 m liegen!";
inline constexpr std::string_view kRechtswertRange =
    "Gauss-Kr\xFC" "ger-Koordinaten bitte in km eingeben!\n\r"
    "Der Rechtswert mu\xDF zwischen -121000 und 121000 km liegen.";
// Followed by the quarter meridian of the current ellipsoid in km and kHochwertRangeEnd.
inline constexpr std::string_view kHochwertRangeStart =
    "Gauss-Kr\xFC" "ger-Koordinaten bitte in km eingeben!\n\r"
    "Der Hochwert mu\xDF zwischen -";
inline constexpr std::string_view kHochwertRangeEnd = " km liegen.";
inline constexpr std::string_view kCartesianRange =
    "Kartesische Koordinaten bitte in km eingeben!\n\r"
    "X, Y und Z m\xFC" "ssen zwischen -20000 und 20000 km liegen.";
inline constexpr std::string_view kPointHeightRange =
    "Der Punkt mu\xDF zwischen 1000 km unter und\n\r10000 km \xFC" "ber dem Ellipsoid liegen!";

}  // namespace vermatik
