#pragma once

// One position from any system into any other, through the datum shift where the datums
// differ. The Bessel side computes on Bessel 1841 as defined, the datum shift as the window
// does (same functions, same order); Gauss-Krueger and UTM are the exact transverse Mercator
// within their domains (projections.h).
//
// Heights. On geo, gps, gk and utm lines a height is whatever the user's is (above sea level,
// as a rule) and passes unchanged with either shift. Where xyz or xyz-gps is on one side the
// height on the other is the ellipsoidal height on that side's datum; across the datums it
// changes as the seven parameters change it, with beta2007 too (the grid holds no heights).
// Between two EPSG codes through the grid (epsgOperation) every height passes unchanged, as
// PROJ's operation passes it.

#include <cstdint>
#include <optional>
#include <string>

#include "converter/systems.h"
#include "engine/conversion_error.h"
#include "geodesy/cartesian.h"
#include "geodesy/position.h"
#include "geodesy/transverse_mercator.h"

namespace vermatik {

class Beta2007Grid;

// A position as a line holds it, in the system's own form: degrees for geo, gps and mgrs
// (`lat`, `lon`), grid metres for gk (easting the Rechtswert, northing the Hochwert), utm and
// Pseudo-Mercator (`grid`), X, Y, Z for the cartesian systems (`xyz`); the forms a system does
// not use stay zero. `height` is a line's height for all but the cartesian systems, when
// hasHeight. UTM in the southern hemisphere carries its 10 000 km
// false northing and `south`, where the lines tell the hemisphere; a UTM input may name its
// latitude band (C to X), which the position must lie in.
struct SystemValues {
  LatitudeDegrees lat;
  LongitudeDegrees lon;
  GridMetres grid;
  Cartesian xyz;
  double height = 0.0;
  bool hasHeight = false;
  int zone = 0;
  bool south = false;
  char band = '\0';
};

// Whether a system's lines hold degrees (`lat` and `lon` of SystemValues).
constexpr bool HoldsDegrees(System s) { return IsGeographic(s) || s == System::Mgrs; }

struct ConversionSettings {
  System from = System::Geo;
  System to = System::Gk;
  DatumShift shift = DatumShift::Helmert;
  bool neighbour = false;             // the window's Nachbarstreifen
  std::optional<std::int32_t> strip;  // Gauss-Krueger output in this strip
  std::optional<int> zone;            // UTM output in this zone
  // Input named by an EPSG code: Rechtswerte must lie in this strip (or carry none),
  // UTM lines hold no zone and are in this one.
  std::optional<std::int32_t> inputStrip = std::nullopt;
  std::optional<int> inputZone = std::nullopt;
  bool inputSouth = false;
  // UTM output whose lines tell no hemisphere (an EPSG code, --zone-prefix): the hemisphere
  // whose false northing it carries (true: south), continued across the equator as EPSG's
  // grids are (a small negative northing just south of it in the north's).
  std::optional<bool> outputSouth = std::nullopt;
  // UTM input whose lines tell no hemisphere: its northings continue across the equator.
  bool inputAcrossEquator = false;
  // UTM lines with the zone in the easting's millions (--zone-prefix, EPSG:4647 and 5650).
  bool inputZonePrefix = false;
  bool outputZonePrefix = false;
  // Gauss-Krueger lines in EPSG's axis order, Hochwert first (--epsg-axes with 31466..31469);
  // the values here keep the Rechtswert in `a`.
  bool inputNorthFirst = false;
  bool outputNorthFirst = false;
  // The GPS side's ellipsoid of the input and of the output; nothing: the system's own.
  std::optional<GpsEllipsoid> fromEllipsoid = std::nullopt;
  std::optional<GpsEllipsoid> toEllipsoid = std::nullopt;
  // PROJ's operation between two EPSG codes: the grid within its area of use only, which
  // moves latitude and longitude and leaves every height as it is (an ellipsoidal one too).
  bool epsgOperation = false;
};

// The grid, when the settings need one, must outlive the call. A fault, with a one-line
// reason, for a position that cannot be converted.
ConversionFault ConvertPosition(const ConversionSettings& settings, const Beta2007Grid* grid,
                                const SystemValues& in, SystemValues& out);

// True when converting between these systems goes through the datum shift.
constexpr bool NeedsShift(System from, System to) { return OnBessel(from) != OnBessel(to); }

}  // namespace vermatik
