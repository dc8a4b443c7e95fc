#pragma once

// The program's own texts that more than one part shows or checks: the error boxes' caption
// and messages, in code page 1252 and with the line ends the boxes have always had.

#include <string_view>

namespace vermatik {

// The caption of every error box.
inline constexpr std::string_view kErrorCaption = "FEHLER";

// The switch "BeTA2007" is on, and the grid does not cover the position (or cannot be read).
inline constexpr std::string_view kOutsideGridText =
    "Die Position liegt au\337erhalb des BeTA2007-Gitters!\n\r"
    "Ohne BeTA2007 rechnet das Programm mit den sieben Parametern.";

// A validated field that holds no number.
inline constexpr std::string_view kBadNumber = "Bitte Ziffern eingeben!";
// Before a file name, for a file that cannot be opened or written.
inline constexpr std::string_view kCannotWrite = "Kann Datei nicht zum Schreiben \366ffnen: ";
// The extended dialog's commands that need a completed conversion.
inline constexpr std::string_view kNoValidData =
    "Es liegen keine g\xFCltigen Daten vor!\n\r"
    "Bitte erst Koordinaten eingeben und eine Berechnung durchf\xFChren.";
// Ellipsoid axes that make no earth-sized ellipsoid: the engine puts the axis range between
// the start, kRangeAnd and the end.
inline constexpr std::string_view kAxesRangeStart = "Die Achsen in km eingeben, zwischen ";
inline constexpr std::string_view kAxesRangeEnd =
    " km;\n\r"
    "b darf nicht gr\xF6\337er als a sein!";
// A time zone the location file and the hand-off cannot take. The text is the program's own as
// it has always read; it quotes no checked limit: the check is the open range -13..13 in which
// a zone has a text (TimeZoneText), and the derived zone lies in -12..13.
inline constexpr std::string_view kZoneRangeError =
    "Zeitzone mu\xDF zwischen\n\r-12 und 12 liegen!";
// The location file needs a name.
inline constexpr std::string_view kNoLocationName = "Kein Ortsname eingegeben!";

// Typed values beyond what the main window's conversions can serve: the engine puts the
// limits it checks between a text's start, kRangeAnd and its end.
inline constexpr std::string_view kRangeAnd = " und ";
inline constexpr std::string_view kLaengeRangeStart = "Die L\xE4nge mu\xDF zwischen\n\r";
inline constexpr std::string_view kBreiteRangeStart = "Die Breite mu\xDF zwischen\n\r";
inline constexpr std::string_view kDegreesRangeEnd = " Grad liegen!";
inline constexpr std::string_view kHoeheRangeStart = "Die H\xF6he mu\xDF zwischen\n\r";
inline constexpr std::string_view kHoeheRangeEnd = " m liegen!";
inline constexpr std::string_view kRechtswertRangeStart =
    "Gauss-Kr\xFCger-Koordinaten bitte in km eingeben!\n\r"
    "Der Rechtswert mu\xDF zwischen ";
// The Hochwert's limits are the quarter meridian of the current ellipsoid.
inline constexpr std::string_view kHochwertRangeStart =
    "Gauss-Kr\xFCger-Koordinaten bitte in km eingeben!\n\r"
    "Der Hochwert mu\xDF zwischen ";
inline constexpr std::string_view kCartesianRangeStart =
    "Kartesische Koordinaten bitte in km eingeben!\n\r"
    "X, Y und Z m\xFCssen zwischen ";
inline constexpr std::string_view kKmRangeEnd = " km liegen.";
// The switch "BeTA2007" is on, and the grid file cannot be found or read.
inline constexpr std::string_view kNoGridText =
    "Das BeTA2007-Gitter (BETA2007.gsb aus dem Paket proj-data)\n\r"
    "ist nicht zu finden oder nicht zu lesen!";
// The same two boxes for the grid file that GpsGrid in Vermatik.ini names: its name, shown
// escaped, goes between the start and the end.
inline constexpr std::string_view kOutsideNamedGridStart =
    "Die Position liegt au\337erhalb des Gitters\n\r";
inline constexpr std::string_view kOutsideNamedGridEnd =
    "!\n\r"
    "Ohne BeTA2007 rechnet das Programm mit den sieben Parametern.";
inline constexpr std::string_view kNoNamedGridStart = "Das Gitter (GpsGrid in Vermatik.ini)\n\r";
inline constexpr std::string_view kNoNamedGridEnd = "\n\rist nicht zu finden oder nicht zu lesen!";
// The frame "ETRS89 / UTM".
inline constexpr std::string_view kGpsShiftNotStored =
    "Die Einstellung konnte nicht in Vermatik.ini gespeichert werden:\n\r"
    "sie gilt nur bis zum Programmende.";
inline constexpr std::string_view kUtmZoneText =
    "Die UTM-Zone bitte als Zahl von 1 bis 60 eingeben,\n\r"
    "s f\xFCr den S\374den (z. B. 32, 32U oder 34s)!";
inline constexpr std::string_view kUtmBandText =
    "Die Position liegt nicht im Breitenband der UTM-Zone!";
inline constexpr std::string_view kOstwertRangeStart =
    "UTM-Koordinaten bitte in m eingeben!\n\r"
    "Der Ostwert mu\xDF zwischen ";
inline constexpr std::string_view kNordwertRangeStart =
    "UTM-Koordinaten bitte in m eingeben!\n\r"
    "Der Nordwert mu\xDF zwischen ";
inline constexpr std::string_view kMetresRangeEnd = " m liegen.";
// The point's height as km below and above the ellipsoid, in place of kRangeAnd.
inline constexpr std::string_view kPointHeightRangeStart = "Der Punkt mu\xDF zwischen ";
inline constexpr std::string_view kPointHeightRangeAnd = " km unter und\n\r";
inline constexpr std::string_view kPointHeightRangeEnd = " km \374ber dem Ellipsoid liegen!";

}  // namespace vermatik
