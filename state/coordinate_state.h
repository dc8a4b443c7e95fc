#pragma once

// The one program-wide record of the current position, the settings loaded from
// "Vermatik.ini" and the few values the two dialogs share. Single-threaded: every part reads
// and writes it directly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "geodesy/ellipsoid.h"
#include "geodesy/position.h"

namespace vermatik {

// The profile file of the program's own settings and their section.
inline constexpr std::string_view kVermatikProfile = "Vermatik.ini";
inline constexpr std::string_view kVermatikSection = "Vermatik";

// The location's name and country keep at most this many characters; longer ones are cut.
inline constexpr std::size_t kMaxStateText = 32;
// The batch file names keep the program's whole text length: ordinary paths are longer than 32.
inline constexpr std::size_t kMaxFileNameText = 255;

// How the window goes between the Bessel datum and WGS84 / ETRS89 ("GpsShift"): for the GPS
// switches and for the frame "ETRS89 / UTM".
enum class GpsShiftMethod {
  kHelmert,   // "Helmert": the program's seven parameters
  kBeta2007,  // "BETA2007": the official NTv2 grid; a position outside it is refused
};

struct CoordinateState {
  double Laenge = 0.0;  // geographic longitude, degrees, east positive (Bessel datum)
  double Breite = 0.0;  // geographic latitude, degrees, north positive (Bessel datum)
  double BesselA = BesselEllipsoid.a;  // semi-major axis, m
  double BesselB = BesselEllipsoid.b;  // semi-minor axis, m
  double X = 0.0;                      // geocentric cartesian coordinates, m
  double Y = 0.0;
  double Z = 0.0;
  double Hoehe = 0.0;               // height, m
  double Rechtswert = 0.0;          // Gauss-Krueger easting, m (strip * 1000000 + 500000 + offset)
  double Hochwert = 0.0;            // Gauss-Krueger northing, m
  std::string GeoFile = "Geo.dat";  // batch input file name
  std::string GaussFile = "Gauss.dat";  // batch output file name
  std::string OrtsName;                 // location name for the hand-off
  std::string Land;                     // country for the hand-off
  bool FileCon = false;                 // the command line holds "FILECON": batch mode
  bool EchoOutput = true;               // the batch run echoes its lines to the console
  bool MitHeader = true;                // the batch run writes its header lines
  bool Gueltig = false;                 // a conversion has completed since start-up
  GpsShiftMethod GpsShift = GpsShiftMethod::kHelmert;
  // The NTv2 file GpsShift's grid is read from ("GpsGrid", a name or a path, relative to the
  // current directory); empty: BeTA2007's BETA2007.gsb, found where PROJ finds it.
  std::string GpsGrid;
  // The position on ETRS89 as the frame "ETRS89 / UTM" shows it, written with the rest of the
  // position: UTM zone 1..60, easting with its false easting, northing with the southern
  // hemisphere's false northing when UtmSued (m); the ETRS89 degrees its MGRS reference
  // is lettered from (no height: 0).
  int UtmZone = 0;
  bool UtmSued = false;
  double Ostwert = 0.0;
  double Nordwert = 0.0;
  GeoDegrees Etrs89;
  std::uint16_t OrtChangedMsg = 0;  // number of the message "wm_OrtChanged"; 0 until known
  float Zeitzone = 100.0f;          // hours east of UT; 100: not yet chosen
};

// The single instance, for the whole run.
CoordinateState& State();

// Sets every field back to its start value (for tests; start-up uses InitCoordinateState).
void ResetCoordinateState();

// The two values of GpsShift in [Vermatik] as the program writes them.
inline constexpr std::string_view kGpsShiftHelmert = "Helmert";
inline constexpr std::string_view kGpsShiftBeta2007 = "BETA2007";

// Sets GpsShift for the run and writes it into "Vermatik.ini" (selected again first: it is
// the program's own profile); false when the file could not be written, which leaves it as it
// was while the run goes on with the new value.
bool StoreGpsShift(GpsShiftMethod method);

// Fills the record at start-up: selects "Vermatik.ini" (it stays selected), loads the
// settings of [Vermatik] and sets FileCon when "FILECON" occurs anywhere in the first 255
// characters of commandLine, in any letter case.
void InitCoordinateState(std::string_view commandLine);

}  // namespace vermatik
