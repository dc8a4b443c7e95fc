#include "converter/system_conversion.h"

#include <cmath>

#include "converter/number_format.h"
#include "converter/projections.h"
#include "engine/beta2007_grid.h"
#include "engine/gps_chain.h"
#include "geodesy/cartesian.h"
#include "geodesy/datum_shift.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/gauss_krueger.h"
#include "geodesy/mgrs.h"
#include "geodesy/pseudo_mercator.h"
#include "geodesy/zones.h"

namespace vermatik {
namespace {

// The area of use of PROJ's BeTA2007 operations between DHDN and ETRS89 or WGS 84 (EPSG
// 15948 and 15949, PROJ's database: BBOX[47.27,5.86,55.09,15.04]), tested on the source's
// latitude and longitude as PROJ tests them; beyond it cs2cs takes another transformation.
constexpr double kAreaSouth = 47.27;
constexpr double kAreaWest = 5.86;
constexpr double kAreaNorth = 55.09;
constexpr double kAreaEast = 15.04;

// A position on one datum: degrees, and its geocentric coordinates where known.
struct Position {
  GeoDegrees geo;
  bool hasXyz = false;
  Cartesian xyz;
  bool hasGeo = true;  // false while only xyz is known
};

// The ellipsoid of the Bessel side, or the GPS side's of the system.
Ellipsoid SideEllipsoid(bool bessel, GpsEllipsoid gps) {
  if (bessel) return Bessel1841Ellipsoid;
  switch (gps) {
    case GpsEllipsoid::Window:
      return Wgs84Ellipsoid;
    case GpsEllipsoid::Grs80:
      return Grs80Ellipsoid;
    case GpsEllipsoid::Wgs84:
      return Wgs84DefinedEllipsoid;
  }
  return Wgs84Ellipsoid;
}

UtmDatum UtmDatumOf(GpsEllipsoid gps) {
  return gps == GpsEllipsoid::Grs80 ? UtmDatum::Etrs89 : UtmDatum::Wgs84;
}

GpsEllipsoid FromEllipsoid(const ConversionSettings& s) {
  return s.fromEllipsoid.value_or(OwnEllipsoid(s.from));
}
GpsEllipsoid ToEllipsoid(const ConversionSettings& s) {
  return s.toEllipsoid.value_or(OwnEllipsoid(s.to));
}

void SetFromRadians(Position& p, const GeoRadians& geo) {
  p.geo = ToDegrees(geo);
  p.hasGeo = true;
}

void EnsureGeo(Position& p, const Ellipsoid& e) {
  if (!p.hasGeo) SetFromRadians(p, CartesianToGeo(p.xyz, e));
}

Cartesian XyzOf(const Position& p, const Ellipsoid& e) {
  if (p.hasXyz) return p.xyz;
  return GeoToCartesian(ToRadians(p.geo), e);
}

// A Rechtswert carries its strip in its millions, or takes the one the settings fix; an EPSG
// code's strip admits no other.
ConversionFault ReadGaussKrueger(const ConversionSettings& s, const SystemValues& in, Position& p) {
  double rechtswert = in.grid.easting;
  const double strip = std::floor(rechtswert / kStripMillion);
  const std::optional<std::int32_t> fixed = s.inputStrip ? s.inputStrip : s.strip;
  if (strip == 0.0 && fixed) {
    rechtswert += *fixed * kStripMillion;
  } else if (s.inputStrip && strip != *s.inputStrip && strip >= 1.0 && strip <= kStrips) {
    // cs2cs writes these codes Hochwert first, EPSG's order.
    if (std::floor(in.grid.northing / kStripMillion) == *s.inputStrip) {
      return {ConversionError::kRechtswert,
              "Rechtswert " + ShortNumber(in.grid.easting) + " and Hochwert " +
                  ShortNumber(in.grid.northing) + " look swapped: the input's strip " +
                  std::to_string(*s.inputStrip) + " is in the " +
                  (s.inputNorthFirst ? "first" : "second") + " column's millions; write the " +
                  (s.inputNorthFirst ? "Hochwert first, as --epsg-axes reads them ("
                                     : "Rechtswert first (") +
                  ShortNumber(s.inputNorthFirst ? in.grid.easting : in.grid.northing) + " " +
                  ShortNumber(s.inputNorthFirst ? in.grid.northing : in.grid.easting) + ")" +
                  (s.inputNorthFirst ? "" : ", or give --epsg-axes for EPSG's order")};
    }
    return {ConversionError::kRechtswert,
            "Rechtswert " + ShortNumber(in.grid.easting) + " lies in strip " + ShortNumber(strip) +
                ", not in the input's strip " + std::to_string(*s.inputStrip)};
  }
  GeoDegrees geo;
  if (ConversionFault fault = UnprojectGaussKrueger({rechtswert, in.grid.northing}, geo))
    return fault;
  p.geo.lat = geo.lat;
  p.geo.lon = geo.lon;
  return {};
}

ConversionFault ReadInput(const ConversionSettings& s, const SystemValues& in, Position& p) {
  p.geo.height = in.hasHeight ? in.height : 0.0;
  switch (s.from) {
    case System::Geo:
    case System::Gps:
    case System::Mgrs:  // the centre of the reference's square
      if (!(std::fabs(in.lat.value) <= 90.0)) {
        return {ConversionError::kBreite,
                "latitude " + ShortNumber(in.lat.value) + " is beyond 90 degrees"};
      }
      if (!std::isfinite(in.lon.value)) {
        return {ConversionError::kLaenge,
                "longitude " + ShortNumber(in.lon.value) + " is not finite"};
      }
      p.geo.lat = in.lat;
      // Reduced as read: exact, and no radians of a huge angle.
      p.geo.lon = LongitudeDegrees(ReducedLongitude(in.lon.value));
      return {};
    case System::Gk:
      return ReadGaussKrueger(s, in, p);
    case System::PseudoMercator: {
      const GeoDegrees geo = PseudoMercatorInverse(in.grid);
      if (!(std::fabs(geo.lat.value) < 90.0)) {
        return {ConversionError::kNorthing,
                "y " + ShortNumber(in.grid.northing) +
                    " lies at the pole, which Pseudo-Mercator never reaches"};
      }
      if (!std::isfinite(geo.lon.value)) {
        return {ConversionError::kEasting, "x " + ShortNumber(in.grid.easting) + " is not finite"};
      }
      p.geo.lat = geo.lat;
      p.geo.lon = LongitudeDegrees(ReducedLongitude(geo.lon.value));
      return {};
    }
    case System::Utm: {
      if (in.zone < 1 || in.zone > kUtmZones) {
        return {ConversionError::kZone, "UTM zone " + std::to_string(in.zone) + " is not 1 to " +
                                            std::to_string(kUtmZones)};
      }
      GeoDegrees geo;
      if (ConversionFault fault =
              UnprojectUtm({in.zone, in.south, in.grid.easting, in.grid.northing},
                           UtmDatumOf(FromEllipsoid(s)), s.inputAcrossEquator, geo)) {
        return fault;
      }
      if (!InUtmBand(geo.lat, in.band)) {
        const UtmBand band = *UtmBandLatitudes(in.band);
        return {ConversionError::kZone, "the position (latitude " + ShortNumber(geo.lat.value) +
                                            ") is not in latitude band " + in.band + " (" +
                                            ShortNumber(band.south.value) + " to " +
                                            ShortNumber(band.north.value) + ")"};
      }
      p.geo.lat = geo.lat;
      p.geo.lon = geo.lon;
      return {};
    }
    case System::Xyz:
    case System::XyzGps:
      p.xyz = in.xyz;
      p.hasXyz = true;
      p.hasGeo = false;
      return {};
  }
  return {ConversionError::kLine, ""};
}

// GPS to Bessel and back through the seven parameters, as the window's GPS switches do:
// cartesian on the source ellipsoid, the shift, geographic on the target ellipsoid.
void ShiftHelmert(Position& p, bool toBessel) {
  if (toBessel && p.hasGeo && !p.hasXyz) {
    // A geographic GPS input: the window's own chain, which keeps the degrees.
    const BesselPosition bessel = GpsToBesselGeographic(p.geo, Bessel1841Ellipsoid);
    p = Position{};
    p.geo = bessel.geo;
    p.xyz = bessel.xyz;
    p.hasXyz = true;
    return;
  }
  // The seven parameters hold for the window's ellipsoids.
  const Cartesian source = XyzOf(p, SideEllipsoid(!toBessel, GpsEllipsoid::Window));
  p.xyz = toBessel ? GpsToBessel(source) : BesselToGps(source);
  p.hasXyz = true;
  SetFromRadians(p, CartesianToGeo(p.xyz, SideEllipsoid(toBessel, GpsEllipsoid::Window)));
}

// Bessel to GPS for a line whose height passes unchanged: the line's height is taken as the
// GPS height, as the window's GPS input takes it, so that this is the exact inverse of the way
// from GPS.
void ShiftHelmertAtGpsHeight(Position& p) {
  const GeoDegrees gps = BesselToGpsGeographic(p.geo, Bessel1841Ellipsoid);
  p = Position{};
  p.geo = gps;
}

// The grid moves latitude and longitude. Where the height is an ellipsoidal one (a cartesian
// system on one side) it changes as the seven parameters change it: the grid holds none.
// PROJ's operation instead leaves it, and holds only within its area of use.
ConversionFault ShiftGrid(const ConversionSettings& s, Position& p, bool toBessel,
                          bool ellipsoidalHeight, const Beta2007Grid& grid) {
  EnsureGeo(p, SideEllipsoid(!toBessel, FromEllipsoid(s)));
  const double lat = p.geo.lat.value;
  const double lon = p.geo.lon.value;
  if (s.epsgOperation &&
      !(lat >= kAreaSouth && lat <= kAreaNorth && lon >= kAreaWest && lon <= kAreaEast)) {
    return {ConversionError::kOutsideGrid,
            "outside the area of use of PROJ's BeTA2007 transformation (" +
                ShortNumber(kAreaSouth) + " to " + ShortNumber(kAreaNorth) + " N, " +
                ShortNumber(kAreaWest) + " to " + ShortNumber(kAreaEast) +
                " E), where cs2cs takes another one (" + ShortNumber(lat) + " " + ShortNumber(lon) +
                ")"};
  }
  std::optional<GeoDegrees> to;
  if (s.epsgOperation) {
    to = toBessel ? grid.ToDhdn(p.geo) : grid.ToEtrs89(p.geo);
  } else if (toBessel && ellipsoidalHeight) {
    // The window's own step when its settings choose the grid.
    const auto bessel = GpsToBesselOnGrid(p.geo, Bessel1841Ellipsoid, grid);
    if (bessel) to = bessel->geo;
  } else if (toBessel) {
    to = grid.ToDhdn(p.geo);
  } else {
    to = grid.ToEtrs89(p.geo);
    if (to && ellipsoidalHeight) {
      to->height =
          CartesianToGeo(BesselToGps(XyzOf(p, Bessel1841Ellipsoid)), Wgs84Ellipsoid).height;
    }
  }
  if (!to) {
    return {ConversionError::kOutsideGrid, "outside the " + grid.Name() + " grid (" +
                                               ShortNumber(p.geo.lat.value) + " " +
                                               ShortNumber(p.geo.lon.value) + ")"};
  }
  p = Position{};
  p.geo = *to;
  return {};
}

bool IsFinite(System system, const SystemValues& v) {
  bool finite = false;
  if (IsCartesian(system)) {
    finite = std::isfinite(v.xyz.x) && std::isfinite(v.xyz.y) && std::isfinite(v.xyz.z);
  } else if (HoldsDegrees(system)) {
    finite = std::isfinite(v.lat.value) && std::isfinite(v.lon.value);
  } else {
    finite = std::isfinite(v.grid.easting) && std::isfinite(v.grid.northing);
  }
  return finite && (!v.hasHeight || std::isfinite(v.height));
}

ConversionFault NoFiniteResult() {
  return {ConversionError::kNotFinite, "no finite result for this position"};
}

ConversionFault WriteOutput(const ConversionSettings& s, Position& p, SystemValues& out) {
  const bool bessel = OnBessel(s.to);
  // Only a position read as X/Y/Z and not shifted lacks its degrees here: the input's
  // ellipsoid gives them.
  if (!IsCartesian(s.to)) EnsureGeo(p, SideEllipsoid(bessel, FromEllipsoid(s)));
  out.height = p.geo.height;
  switch (s.to) {
    case System::Geo:
    case System::Gps:
    case System::Mgrs:  // the reference is lettered from these
      out.lat = p.geo.lat;
      out.lon = LongitudeDegrees(ReducedLongitude(p.geo.lon.value));
      return {};
    case System::Gk: {
      const int strip = s.strip ? *s.strip : StripOf(p.geo.lon, s.neighbour);
      if (strip == 0) return NoFiniteResult();
      return ProjectGaussKrueger(p.geo, strip, out.grid);
    }
    case System::Utm: {
      const int zone = s.zone ? *s.zone : UtmZoneOf(p.geo.lon);
      UtmCoordinates utm;
      if (zone == 0) return NoFiniteResult();
      if (ConversionFault fault = ProjectUtm(p.geo, zone, UtmDatumOf(ToEllipsoid(s)), utm)) {
        return fault;
      }
      if (s.outputSouth && utm.south != *s.outputSouth) {
        // The same projection; only the false northing differs.
        utm.northing += utm.south ? -kUtmSouthFalseNorthing : kUtmSouthFalseNorthing;
        utm.south = *s.outputSouth;
      }
      out.zone = utm.zone;
      out.south = utm.south;
      out.grid = {utm.easting, utm.northing};
      return {};
    }
    case System::PseudoMercator: {
      if (!(std::fabs(p.geo.lat.value) < 90.0)) {
        return {ConversionError::kBreite, "latitude " + ShortNumber(p.geo.lat.value) +
                                              ": Pseudo-Mercator never reaches the poles"};
      }
      const GridMetres xy =
          PseudoMercatorForward({p.geo.lat, LongitudeDegrees(ReducedLongitude(p.geo.lon.value))});
      out.grid = xy;
      return {};
    }
    case System::Xyz:
    case System::XyzGps: {
      out.xyz = XyzOf(p, SideEllipsoid(bessel, ToEllipsoid(s)));
      return {};
    }
  }
  return {ConversionError::kNotFinite, ""};
}

}  // namespace

ConversionFault ConvertPosition(const ConversionSettings& settings, const Beta2007Grid* grid,
                                const SystemValues& in, SystemValues& out) {
  Position p;
  if (ConversionFault fault = ReadInput(settings, in, p)) return fault;
  const bool ellipsoidalHeight = IsCartesian(settings.from) || IsCartesian(settings.to);
  const double lineHeight = p.geo.height;
  if (NeedsShift(settings.from, settings.to)) {
    const bool toBessel = OnBessel(settings.to);
    if (settings.shift == DatumShift::Beta2007) {
      if (grid == nullptr) return {ConversionError::kOutsideGrid, "no BeTA2007 grid"};
      if (ConversionFault fault = ShiftGrid(settings, p, toBessel, ellipsoidalHeight, *grid)) {
        return fault;
      }
    } else if (!toBessel && !ellipsoidalHeight) {
      ShiftHelmertAtGpsHeight(p);
    } else {
      ShiftHelmert(p, toBessel);
    }
  }
  if (ConversionFault fault = WriteOutput(settings, p, out)) return fault;
  out.hasHeight = !IsCartesian(settings.to) && (in.hasHeight || IsCartesian(settings.from));
  if (!ellipsoidalHeight) out.height = lineHeight;
  if (!IsFinite(settings.to, out)) return NoFiniteResult();
  return {};
}

}  // namespace vermatik
