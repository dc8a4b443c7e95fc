#pragma once

// The coordinate systems the converter reads and writes, and what a line of each holds.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vermatik {

enum class System {
  Geo,             // Bessel (DHDN) latitude and longitude, degrees: the window's geographic degrees
  Gps,             // WGS84 / ETRS89 latitude and longitude, degrees
  Gk,              // Gauss-Krueger Rechtswert and Hochwert on Bessel, metres (or kilometres)
  Utm,             // ETRS89 UTM: zone, easting, northing, metres
  Xyz,             // Bessel geocentric X, Y, Z, metres
  XyzGps,          // WGS84 geocentric X, Y, Z, metres
  Mgrs,            // MGRS / UTMREF reference on WGS 84 (32UMA7728251048)
  PseudoMercator,  // EPSG:3857, the web maps' x and y in metres (by its code only)
};
// The last; a new system goes after it, becomes kLastSystem and has its row in kSystemRows.
inline constexpr System kLastSystem = System::PseudoMercator;

// Between the Bessel datum and GPS / ETRS89.
enum class DatumShift {
  Helmert,   // the window's seven parameters, and their exact inverse
  Beta2007,  // the official NTv2 grid BeTA2007
};

// The ellipsoid a system on the GPS side draws its grid and computes its X/Y/Z on; the
// latitudes and longitudes of ETRS89 and WGS 84 are taken as the same, as PROJ takes them.
enum class GpsEllipsoid {
  Window,  // the window's WGS84 (b 6356752.31425 m): gps, xyz-gps
  Grs80,   // ETRS89: utm; EPSG:4258, 4936, 258zz
  Wgs84,   // WGS 84 as defined: mgrs; EPSG:4326, 4978, 326zz, 327zz
};

// What the converter knows of a system as data: the name it is called by and the values a
// line of it holds, as --header names them. Its datum, ellipsoid and kind stand in the
// predicates below (compared on every line, so kept as plain comparisons); the code that reads,
// writes and converts its values stands in the switches over System, which the compiler names
// where a new system is missing.
struct SystemRow {
  System system;
  std::string_view name;  // the command line's name; empty: named by its EPSG code only
  bool height;            // a height may follow its values
  // Its values in its own order, a height left out (utm: the zone too); as many as it has.
  std::array<std::string_view, 3> columns;
};

inline constexpr std::array<SystemRow, 8> kSystemRows{{
    {System::Geo, "geo", true, {"latitude", "longitude"}},
    {System::Gps, "gps", true, {"latitude", "longitude"}},
    {System::Gk, "gk", true, {"Rechtswert", "Hochwert"}},
    {System::Utm, "utm", true, {"zone", "easting", "northing"}},
    {System::Xyz, "xyz", false, {"X", "Y", "Z"}},
    {System::XyzGps, "xyz-gps", false, {"X", "Y", "Z"}},
    {System::Mgrs, "mgrs", true, {"MGRS"}},
    {System::PseudoMercator, "", true, {"x", "y"}},
}};

constexpr bool RowsInEnumOrder() {
  for (std::size_t i = 0; i < kSystemRows.size(); ++i) {
    if (static_cast<std::size_t>(kSystemRows[i].system) != i) return false;
  }
  return kSystemRows.size() == static_cast<std::size_t>(kLastSystem) + 1;
}
static_assert(RowsInEnumOrder(), "kSystemRows holds one row for each System, in its order");

constexpr const SystemRow& RowOf(System s) { return kSystemRows[static_cast<std::size_t>(s)]; }

// The values a line of the system holds, a height left out.
constexpr int ValueCount(System s) {
  int n = 0;
  for (const std::string_view column : RowOf(s).columns) n += column.empty() ? 0 : 1;
  return n;
}

// What a system's own name computes on.
constexpr GpsEllipsoid OwnEllipsoid(System s) {
  return s == System::Utm ? GpsEllipsoid::Grs80
                          : (s == System::Mgrs ? GpsEllipsoid::Wgs84 : GpsEllipsoid::Window);
}

// A system as the command line names it: one of ours, or an EPSG code of one of ours, which
// may fix the Gauss-Krueger strip or the UTM zone.
struct SystemChoice {
  System system = System::Geo;
  std::optional<int> strip;  // EPSG:31466..31469
  std::optional<int> zone;   // EPSG:258zz, 326zz, 327zz: the zone column is left out
  bool south = false;        // EPSG:327zz: the zone's southern hemisphere
  bool epsg = false;
  GpsEllipsoid ellipsoid = GpsEllipsoid::Window;
  bool zonePrefix = false;  // EPSG:4647, 5650: the zone in the easting's millions ("zE-N")
  bool northFirst = false;  // EPSG's own axis order is Hochwert first (31466..31469)
};

// Names in any letter case: ours, their aliases (wgs84, etrs89, dhdn) and "EPSG:code".
std::optional<SystemChoice> SystemByName(std::string_view name);
std::string_view SystemName(System system);
// The EPSG codes known, in ascending order, consecutive ones as ranges: "3857, 4258, ...,
// 32701-32760".
std::string KnownEpsgCodes();
// The usage error for a system name that SystemByName does not know, with the names it knows.
std::string UnknownSystem(std::string_view name);
std::optional<DatumShift> DatumShiftByName(std::string_view name);

constexpr bool IsGeographic(System s) { return s == System::Geo || s == System::Gps; }
constexpr bool IsCartesian(System s) { return s == System::Xyz || s == System::XyzGps; }
constexpr bool OnBessel(System s) {
  return s == System::Geo || s == System::Gk || s == System::Xyz;
}

}  // namespace vermatik
