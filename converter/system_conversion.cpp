#include "converter/system_conversion.h"

#include <cmath>

#include "convert/beta2007_grid.h"
#include "converter/number_format.h"
#include "converter/transverse_mercator.h"
#include "convert/gps_chain.h"
#include "geodesy/angles.h"
#include "geodesy/cartesian.h"
#include "geodesy/datum_shift.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/gauss_krueger.h"

namespace vermatik {
namespace {

constexpr double kStripWidth = 1000000.0;  // a strip's Rechtswerte share their millions
constexpr std::int32_t kMaxStrip = 120;    // 360 degrees in 3-degree strips

// A position on one datum, as the window holds it: degrees, and the radians of the step
// that produced it where the window projects those directly (after a cartesian input).
struct Position {
  double latDeg = 0.0;
  double lonDeg = 0.0;
  double height = 0.0;
  bool hasRadians = false;
  double latRad = 0.0;
  double lonRad = 0.0;
  bool hasXyz = false;
  Cartesian xyz;
  bool hasGeo = true;  // false while only xyz is known

  double LatRad() const { return hasRadians ? latRad : DegToRad(latDeg); }
  double LonRad() const { return hasRadians ? lonRad : DegToRad(lonDeg); }
};

Ellipsoid DatumEllipsoid(bool bessel) { return bessel ? BesselEllipsoid : Wgs84Ellipsoid; }

void SetFromRadians(Position& p, const GeoRadians& geo) {
  p.latRad = geo.Lat;
  p.lonRad = geo.Lon;
  p.hasRadians = true;
  p.latDeg = RadToDegMod360(geo.Lat);
  p.lonDeg = RadToDegMod360(geo.Lon);
  p.height = geo.Height;
  p.hasGeo = true;
}

void EnsureGeo(Position& p, bool bessel) {
  if (!p.hasGeo) SetFromRadians(p, CartesianToGeo(p.xyz, DatumEllipsoid(bessel)));
}

Cartesian XyzOf(const Position& p, bool bessel) {
  if (p.hasXyz) return p.xyz;
  return GeoToCartesian(p.LonRad(), p.LatRad(), p.height, DatumEllipsoid(bessel));
}



bool ReadInput(const ConversionSettings& s, const SystemValues& in, Position& p,
               std::string& error) {
  p.height = in.hasHeight ? in.c : 0.0;
  switch (s.from) {
    case System::Geo:
    case System::Gps:
      if (!(std::fabs(in.a) <= 90.0)) {
        error = "latitude " + ShortNumber(in.a) + " is beyond 90 degrees";
        return false;
      }
      p.latDeg = in.a;
      p.lonDeg = in.b;
      return true;
    case System::Gk: {
      double rechtswert = in.a;
      double strip = std::floor(rechtswert / kStripWidth);
      if (strip == 0.0 && s.strip) {
        strip = *s.strip;
        rechtswert += strip * kStripWidth;
      }
      if (!(strip >= 1.0 && strip <= kMaxStrip)) {
        error = "Rechtswert " + ShortNumber(in.a) +
                " is no Gauss-Krueger easting: no strip number (1 to 120) in its millions";
        return false;
      }
      const GeoDegrees geo = GaussKruegerToGeo(rechtswert, in.b, BesselEllipsoid);
      p.latDeg = geo.Lat;
      p.lonDeg = geo.Lon;
      return true;
    }
    case System::Utm: {
      if (in.zone < 1 || in.zone > 60) {
        error = "UTM zone " + std::to_string(in.zone) + " is not 1 to 60";
        return false;
      }
      const LatLon geo = UtmToLatLon(in.zone, in.a, in.b);
      p.latDeg = geo.lat;
      p.lonDeg = geo.lon;
      return true;
    }
    case System::Xyz:
    case System::XyzGps:
      p.xyz = {in.a, in.b, in.c};
      p.hasXyz = true;
      p.hasGeo = false;
      return true;
  }
  return false;
}

// GPS to Bessel and back through the seven parameters, as the window's GPS switches do:
// cartesian on the source ellipsoid, the shift, geographic on the target ellipsoid.
void ShiftHelmert(Position& p, bool toBessel) {
  if (toBessel && p.hasGeo && !p.hasXyz) {
    // A geographic GPS input: the window's own chain, which keeps the degrees.
    const BesselPosition bessel =
        GpsToBesselGeographic({p.lonDeg, p.latDeg, p.height}, BesselEllipsoid);
    p = Position{};
    p.latDeg = bessel.geo.Breite;
    p.lonDeg = bessel.geo.Laenge;
    p.height = bessel.geo.Hoehe;
    p.xyz = bessel.xyz;
    p.hasXyz = true;
    return;
  }
  const Cartesian source = XyzOf(p, !toBessel);
  p.xyz = toBessel ? GpsToBessel(source) : BesselToGps(source);
  p.hasXyz = true;
  SetFromRadians(p, CartesianToGeo(p.xyz, DatumEllipsoid(toBessel)));
}

bool ShiftGrid(Position& p, bool toBessel, const Beta2007Grid& grid, std::string& error) {
  EnsureGeo(p, !toBessel);
  const double height = p.height;
  std::optional<LatLonDegrees> to;
  if (toBessel) {
    // The window's own step when its settings choose the grid.
    const auto bessel = GpsToBesselOnGrid({p.lonDeg, p.latDeg, height}, BesselEllipsoid, grid);
    if (bessel) to = LatLonDegrees{bessel->geo.Breite, bessel->geo.Laenge};
  } else {
    to = grid.ToEtrs89({p.latDeg, p.lonDeg});
  }
  if (!to) {
    error = "outside the BeTA2007 grid (" + ShortNumber(p.latDeg) + " " + ShortNumber(p.lonDeg) + ")";
    return false;
  }
  p = Position{};
  p.latDeg = to->lat;
  p.lonDeg = to->lon;
  p.height = height;
  return true;
}

void WriteOutput(const ConversionSettings& s, Position& p, bool hasHeight, SystemValues& out) {
  const bool bessel = OnBessel(s.to);
  if (!IsCartesian(s.to)) EnsureGeo(p, bessel);
  out.hasHeight = hasHeight;
  out.c = p.height;
  switch (s.to) {
    case System::Geo:
    case System::Gps:
      out.a = p.latDeg;
      out.b = p.lonDeg;
      break;
    case System::Gk: {
      // From degrees as the window projects a geographic input, from the radians of the
      // cartesian step as it projects a cartesian one.
      const GaussKrueger grid =
          s.strip ? GeoToGaussKruegerInStrip(p.LatRad(), p.LonRad(), BesselEllipsoid, *s.strip)
          : p.hasRadians
              ? GeoToGaussKrueger(p.latRad, p.lonRad, BesselEllipsoid, s.neighbour)
              : ProjectDegrees(p.latDeg, p.lonDeg, BesselEllipsoid, s.neighbour);
      out.a = grid.Rechtswert;
      out.b = grid.Hochwert;
      break;
    }
    case System::Utm: {
      const UtmCoordinates utm =
          LatLonToUtm(p.latDeg, p.lonDeg, s.zone ? *s.zone : UtmZoneOf(p.lonDeg));
      out.zone = utm.zone;
      out.a = utm.easting;
      out.b = utm.northing;
      break;
    }
    case System::Xyz:
    case System::XyzGps: {
      const Cartesian xyz = XyzOf(p, bessel);
      out.a = xyz.X;
      out.b = xyz.Y;
      out.c = xyz.Z;
      out.hasHeight = false;
      break;
    }
  }
}

}  // namespace

bool ConvertPosition(const ConversionSettings& settings, const Beta2007Grid* grid,
                     const SystemValues& in, SystemValues& out, std::string& error) {
  Position p;
  if (!ReadInput(settings, in, p, error)) return false;
  if (NeedsShift(settings.from, settings.to)) {
    const bool toBessel = OnBessel(settings.to);
    if (settings.shift == DatumShift::Beta2007) {
      if (grid == nullptr) {
        error = "no BeTA2007 grid";
        return false;
      }
      if (!ShiftGrid(p, toBessel, *grid, error)) return false;
    } else {
      ShiftHelmert(p, toBessel);
    }
  }
  WriteOutput(settings, p, in.hasHeight || IsCartesian(settings.from), out);
  // A Rechtswert without a strip number in its millions could not be read back, here or by
  // anyone: far-out or western longitudes have no 3-degree strip.
  if (settings.to == System::Gk && std::isfinite(out.a)) {
    const double strip = std::floor(out.a / kStripWidth);
    if (!(strip >= 1.0 && strip <= kMaxStrip)) {
      error = "no Gauss-Krueger strip (1 to 120) for longitude " + ShortNumber(p.lonDeg);
      return false;
    }
  }
  const bool finite = std::isfinite(out.a) && std::isfinite(out.b) &&
                      (!(out.hasHeight || IsCartesian(settings.to)) || std::isfinite(out.c));
  if (!finite) {
    error = "no finite result for this position";
    return false;
  }
  return true;
}

}  // namespace vermatik
