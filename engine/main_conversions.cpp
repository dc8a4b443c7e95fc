/*
 * Turns typed positions (geographic, Gauss-Krueger, UTM or cartesian) into one ConvertedPosition
 * that holds the other forms as well. Each conversion checks the axes first, then its typed values
 * in a fixed order, and returns at the first failure with the error naming that field. What passes
 * is brought onto the Bessel datum and checked for non-finite results; outside UTM input,
 * WithFrame then adds the ETRS89 part. Nothing here changes the CoordinateState until the caller
 * hands a successful result to StoreConversion. ConversionErrorText builds its range messages from
 * the limits that the checks use.
 */
#include "engine/main_conversions.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/beta2007_grid.h"
#include "engine/ellipsoid_axes.h"
#include "engine/etrs89_utm.h"
#include "engine/gps_chain.h"
#include "engine/range_text.h"
#include "geodesy/angles.h"
#include "geodesy/cartesian.h"
#include "geodesy/datum_shift.h"
#include "geodesy/gauss_krueger.h"
#include "geodesy/meridian_arc.h"
#include "geodesy/units.h"
#include "state/coordinate_state.h"
#include "text/messages.h"
#include "text/shown_text.h"

namespace vermatik {
namespace {

constexpr double kMinutesPerDegree = 60.0;
constexpr double kSecondsPerDegree = 3600.0;

// These limits serve both the checks and the messages, so a change here alters both together.
// Names ending in Km hold kilometres, while the two height limits are in metres.
constexpr double kBreiteLimit = 90.0;
// One turn either way: the strips up to 120 that the inverse projection gives stay reachable.
constexpr double kLaengeLimit = 360.0;
// The heights for which the cartesian round trip is exact to a few nanometres.
constexpr double kLowestHoehe = -1000000.0;
constexpr double kHighestHoehe = 10000000.0;
// The strips of the longitudes above, with the neighbouring strip: 121 million metres.
constexpr double kRechtswertLimitKm = 121000.0;
// Beyond this a component lies outside the height range anyway.
constexpr double kCartesianLimitKm = 20000.0;
// The quarter meridian in the range text: to the metre.
constexpr int kHochwertDecimals = 3;

// Both ends are included. A NaN fails both comparisons and so counts as outside, which refuses it
// at the field where it was typed.
bool Within(double value, double low, double high) { return value >= low && value <= high; }

// The sign is taken off grad and put back on the whole sum, so that minutes and seconds lead away
// from zero on both sides: -7, 30, 0 gives -(7 + 0.5) = -7.5, where plain adding would give -6.5.
double Degrees(double grad, double minuten, double sekunden) {
  return (std::fabs(grad) + minuten / kMinutesPerDegree + sekunden / kSecondsPerDegree) *
         (grad < 0.0 ? -1.0 : 1.0);
}

// Lists every floating-point value of a position except the height of etrs89. A new numeric field
// must be added here too, or a non-finite value in it would reach the state.
bool IsFinite(const ConvertedPosition& p) {
  for (const double v : {p.geo.lon.value, p.geo.lat.value, p.geo.height, p.xyz.x, p.xyz.y, p.xyz.z,
                         p.grid.Rechtswert, p.grid.Hochwert, p.utm.easting, p.utm.northing,
                         p.etrs89.lat.value, p.etrs89.lon.value}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// A computed position that is not finite is refused on the field the conversion started from.
Conversion Checked(const ConvertedPosition& position, ConversionError blame) {
  // A refusal carries an empty position, so no half-computed values can be taken from it.
  if (!IsFinite(position)) return {blame, {}};
  return {ConversionError::kNone, position};
}

double QuarterMeridianKm(Ellipsoid bessel) { return QuarterMeridian(bessel) / kMetresPerKm; }

// A position on the Bessel datum in every form, projected from its degrees.
ConvertedPosition Projected(const BesselPosition& position, Ellipsoid bessel,
                            bool nachbarstreifen) {
  // The utm and etrs89 parts stay at their defaults; the caller fills them, through WithFrame or
  // from the typed UTM values.
  ConvertedPosition p;
  p.geo = position.geo;
  p.xyz = position.xyz;
  p.grid = ProjectDegrees(position.geo, bessel, nachbarstreifen);
  return p;
}

// Where the frame's ETRS89 position comes from.
struct Etrs89Source {
  enum Kind {
    kKnown,       // typed on ETRS89 / WGS84: shown as it is
    kGeographic,  // a Bessel position whose height is the user's own
    kCartesian,   // a Bessel cartesian point
  } kind = kKnown;
  // Read only when kind is kKnown; the other kinds take their position from the finished Bessel
  // forms.
  GeoDegrees known;  // kKnown
};

// Why the grid gave no position: it does not cover it, or it could not be read at all.
ConversionError GridFault() {
  // WindowGrid keeps the opened grid, so asking again after a failed shift does not read the file
  // a second time. It only separates a null grid from a position that is not covered.
  return WindowGrid() != nullptr ? ConversionError::kOutsideGrid : ConversionError::kNoGrid;
}

// The frame's position, or nothing where the grid chosen does not cover the position.
std::optional<GeoDegrees> Etrs89Of(Etrs89Source source, const ConvertedPosition& bessel,
                                   Ellipsoid axes, GpsShiftMethod gpsShift) {
  // Comes before the choice of shift: a position typed on ETRS89 is not sent to Bessel and back,
  // which could change its last digits.
  if (source.kind == Etrs89Source::kKnown) return source.known;
  const GeoDegrees geo = bessel.geo;
  if (gpsShift == GpsShiftMethod::kBeta2007) {
    const Beta2007Grid* grid = WindowGrid();
    // An unreadable grid and an uncovered position both come back as nothing; GridFault tells them
    // apart for the message.
    if (grid == nullptr) return std::nullopt;
    return grid->ToEtrs89(geo);
  }
  // Reached with the seven parameters only. The cartesian point is shifted in three dimensions as
  // it stands; the grid branch above works on degrees, so there both Bessel kinds go the same way.
  if (source.kind == Etrs89Source::kCartesian) {
    return ToDegrees(CartesianToGeo(BesselToGps(bessel.xyz), Wgs84Ellipsoid));
  }
  return BesselToGpsGeographic(geo, axes);
}

// Adds the frame to a completed conversion; refused where the grid cannot give it.
Conversion WithFrame(Conversion conversion, Etrs89Source source, Ellipsoid axes,
                     GpsShiftMethod gpsShift, ConversionError blame) {
  // An earlier refusal passes through with its own error, so callers can nest Checked directly
  // inside this call.
  if (conversion.error != ConversionError::kNone) return conversion;
  ConvertedPosition& p = conversion.position;
  const std::optional<GeoDegrees> etrs89 = Etrs89Of(source, p, axes, gpsShift);
  if (!etrs89) return {GridFault(), {}};
  p.utm = UtmOfEtrs89(*etrs89);
  // The longitude is brought within one turn for the frame only: 367 typed with GPS on is shown
  // here as 7, while p.geo is left alone. The height is not passed on.
  p.etrs89 = {etrs89->lat, LongitudeDegrees(AngleInHalfTurn(etrs89->lon.value))};
  return Checked(p, blame);
}

// The axes are resolved before the test, so the range applies to the resolved values and not to
// the raw pair from the settings.
bool IsSound(Ellipsoid bessel) {
  const Ellipsoid e = ResolveEllipsoid(bessel);
  return AreAxesInRange(e.a, e.b);
}

// A hemisphere switch negates what was typed: a typed minus and the switch cancel.
double Signed(double degrees, bool negate) { return negate ? -degrees : degrees; }

Conversion FromGeographic(GeoDegrees input, GeographicSwitches switches, Ellipsoid bessel) {
  if (!IsSound(bessel)) return {ConversionError::kEllipsoid, {}};
  // The switches act before the range checks, and everything below sees only the signed values: -7
  // with west on becomes 7. The limits are symmetric, so a switch cannot push a value out of
  // range.
  const GeoDegrees typed{LatitudeDegrees(Signed(input.lat.value, switches.sued)),
                         LongitudeDegrees(Signed(input.lon.value, switches.west)), input.height};
  if (!Within(typed.lon.value, -kLaengeLimit, kLaengeLimit)) return {ConversionError::kLaenge, {}};
  if (!Within(typed.lat.value, -kBreiteLimit, kBreiteLimit)) return {ConversionError::kBreite, {}};
  if (!Within(typed.height, kLowestHoehe, kHighestHoehe)) return {ConversionError::kHoehe, {}};

  BesselPosition position;
  Etrs89Source source{Etrs89Source::kGeographic, {}};
  if (switches.gps) {
    // The frame keeps the typed position itself, whichever shift then produces the Bessel one.
    source = {Etrs89Source::kKnown, typed};
    if (switches.gpsShift == GpsShiftMethod::kBeta2007) {
      const Beta2007Grid* grid = WindowGrid();
      std::optional<BesselPosition> onGrid;
      if (grid != nullptr) onGrid = GpsToBesselOnGrid(typed, bessel, *grid);
      if (!onGrid) return {GridFault(), {}};
      position = *onGrid;
    } else {
      position = GpsToBesselGeographic(typed, bessel);
    }
  } else {
    position = {typed, GeoToCartesian(ToRadians(typed), bessel)};
  }
  // The inner check catches a projection that is not finite before it enters the datum shift;
  // WithFrame checks again once UTM has been added.
  return WithFrame(
      Checked(Projected(position, bessel, switches.nachbarstreifen), ConversionError::kLaenge),
      source, bessel, switches.gpsShift, ConversionError::kLaenge);
}

}  // namespace

Ellipsoid BesselOf(const CoordinateState& state) { return Ellipsoid{state.BesselA, state.BesselB}; }

LatitudeDegrees DmsToDegrees(LatitudeDms angle) {
  return LatitudeDegrees(Degrees(angle.grad, angle.minuten, angle.sekunden));
}

LongitudeDegrees DmsToDegrees(LongitudeDms angle) {
  return LongitudeDegrees(Degrees(angle.grad, angle.minuten, angle.sekunden));
}

Conversion ConvertDms(GeoDms typed, GeographicSwitches switches, Ellipsoid bessel) {
  return FromGeographic({DmsToDegrees(typed.lat), DmsToDegrees(typed.lon), typed.height}, switches,
                        bessel);
}

Conversion ConvertDecimal(GeoDegrees typed, GeographicSwitches switches, Ellipsoid bessel) {
  return FromGeographic(typed, switches, bessel);
}

Conversion ConvertGaussKrueger(double rechtswertKm, double hochwertKm, double hoehe,
                               Ellipsoid bessel, GpsShiftMethod gpsShift) {
  if (!IsSound(bessel)) return {ConversionError::kEllipsoid, {}};
  if (!Within(rechtswertKm, -kRechtswertLimitKm, kRechtswertLimitKm)) {
    return {ConversionError::kRechtswert, {}};
  }
  // The limit depends on the axes, so Hochwert has no constant of its own; ConversionErrorText
  // computes the same quarter for its message.
  const double quarter = QuarterMeridianKm(ResolveEllipsoid(bessel));
  if (!Within(hochwertKm, -quarter, quarter)) return {ConversionError::kHochwert, {}};
  if (!Within(hoehe, kLowestHoehe, kHighestHoehe)) return {ConversionError::kHoehe, {}};

  ConvertedPosition p;
  // The typed values are kept in metres and not projected again from the degrees, so 3477.276 km
  // stays 3477276 m without the rounding of a round trip.
  p.grid = {rechtswertKm * kMetresPerKm, hochwertKm * kMetresPerKm};
  p.geo = GaussKruegerToGeo(p.grid.Rechtswert, p.grid.Hochwert, bessel);
  p.geo.height = hoehe;
  // Has to follow the height assignment above, since the inverse projection does not know the
  // user's height and xyz depends on it.
  p.xyz = GeoToCartesian(ToRadians(p.geo), bessel);
  return WithFrame(Checked(p, ConversionError::kHochwert), {Etrs89Source::kGeographic, {}}, bessel,
                   gpsShift, ConversionError::kHochwert);
}

Conversion ConvertUtm(const UtmZoneField& zone, double ostwert, double nordwert, double hoehe,
                      bool nachbarstreifen, Ellipsoid bessel, GpsShiftMethod gpsShift) {
  if (!IsSound(bessel)) return {ConversionError::kEllipsoid, {}};
  const UtmReading typed = ReadUtm(zone, ostwert, nordwert);
  // A fault in zone, easting, northing or band is reported ahead of one in the height.
  if (typed.error != ConversionError::kNone) return {typed.error, {}};
  if (!Within(hoehe, kLowestHoehe, kHighestHoehe)) return {ConversionError::kHoehe, {}};

  GeoDegrees etrs89 = typed.etrs89;
  etrs89.height = hoehe;
  GeoDegrees geo;
  if (gpsShift == GpsShiftMethod::kBeta2007) {
    const Beta2007Grid* grid = WindowGrid();
    std::optional<GeoDegrees> dhdn;
    if (grid != nullptr) dhdn = grid->ToDhdn(etrs89);
    if (!dhdn) return {GridFault(), {}};
    geo = *dhdn;
  } else {
    geo = GpsToBesselGeographic(etrs89, bessel).geo;
  }
  // The height is the user's, as typed on both sides: the cartesian point stands on it.
  geo.height = hoehe;
  ConvertedPosition p =
      Projected({geo, GeoToCartesian(ToRadians(geo), bessel)}, bessel, nachbarstreifen);
  // Zone and values are stored as ReadUtm gave them. WithFrame is not used here, because it would
  // recompute them in the zone of the longitude, which may differ from the one typed.
  p.utm = typed.utm;
  p.etrs89 = {typed.etrs89.lat, typed.etrs89.lon};
  return Checked(p, ConversionError::kNorthing);
}

Conversion ConvertCartesian(double xKm, double yKm, double zKm, bool gps, bool nachbarstreifen,
                            Ellipsoid bessel, GpsShiftMethod gpsShift) {
  if (!IsSound(bessel)) return {ConversionError::kEllipsoid, {}};
  // These limits only bound each component. x = 20000 km with y = z = 0 passes, yet lies some
  // 13600 km above the ellipsoid and is refused later by its height.
  if (!Within(xKm, -kCartesianLimitKm, kCartesianLimitKm)) return {ConversionError::kX, {}};
  if (!Within(yKm, -kCartesianLimitKm, kCartesianLimitKm)) return {ConversionError::kY, {}};
  if (!Within(zKm, -kCartesianLimitKm, kCartesianLimitKm)) return {ConversionError::kZ, {}};

  Cartesian xyz{xKm * kMetresPerKm, yKm * kMetresPerKm, zKm * kMetresPerKm};
  Etrs89Source source{Etrs89Source::kCartesian, {}};
  if (gps) {
    const GeoRadians wgs84 = CartesianToGeo(xyz, Wgs84Ellipsoid);
    source = {Etrs89Source::kKnown, ToDegrees(wgs84)};
    if (gpsShift == GpsShiftMethod::kBeta2007) {
      // The grid shifts geographic positions: the point's own, on WGS84, then the grid.
      if (!Within(wgs84.height, kLowestHoehe, kHighestHoehe)) {
        return {ConversionError::kPointHeight, {}};
      }
      const Beta2007Grid* grid = WindowGrid();
      std::optional<BesselPosition> onGrid;
      if (grid != nullptr) onGrid = GpsToBesselOnGrid(source.known, bessel, *grid);
      if (!onGrid) return {GridFault(), {}};
      // The Bessel point is rebuilt from the shifted degrees, so its xyz come from the grid
      // position and not from the typed components.
      return WithFrame(Checked(Projected(*onGrid, bessel, nachbarstreifen), ConversionError::kX),
                       source, bessel, gpsShift, ConversionError::kX);
    }
    xyz = GpsToBessel(xyz);
  }
  const GeoRadians geo = CartesianToGeo(xyz, bessel);
  // On this path the height is tested on the Bessel ellipsoid, after any shift; the grid path
  // above tests it on WGS84.
  if (!Within(geo.height, kLowestHoehe, kHighestHoehe)) return {ConversionError::kPointHeight, {}};

  ConvertedPosition p;
  p.xyz = xyz;
  // The projection takes the radians as they come, before the reduction to degrees.
  p.grid = GeoToGaussKrueger(geo, bessel, nachbarstreifen);
  p.geo = ToDegrees(geo);
  return WithFrame(Checked(p, ConversionError::kX), source, bessel, gpsShift, ConversionError::kX);
}

// Takes no error code, so call it only when error is kNone: a refused conversion holds a default
// position, and this would mark it as Gueltig. The name, country and time zone in the state are
// left untouched.
void StoreConversion(const ConvertedPosition& position, CoordinateState& state) {
  state.Laenge = position.geo.lon.value;
  state.Breite = position.geo.lat.value;
  state.Hoehe = position.geo.height;
  state.X = position.xyz.x;
  state.Y = position.xyz.y;
  state.Z = position.xyz.z;
  state.Rechtswert = position.grid.Rechtswert;
  state.Hochwert = position.grid.Hochwert;
  state.UtmZone = position.utm.zone;
  state.UtmSued = position.utm.south;
  state.Ostwert = position.utm.easting;
  state.Nordwert = position.utm.northing;
  state.Etrs89 = position.etrs89;
  state.Gueltig = true;
}

// Pass the axes the refused conversion ran on, since the Hochwert range is computed from them.
std::string ConversionErrorText(ConversionError error, Ellipsoid bessel,
                                std::string_view gridFile) {
  switch (error) {
    case ConversionError::kNone:
      return std::string();
    case ConversionError::kLaenge:
      return RangeText(kLaengeRangeStart, -kLaengeLimit, kLaengeLimit, kDegreesRangeEnd);
    case ConversionError::kBreite:
      return RangeText(kBreiteRangeStart, -kBreiteLimit, kBreiteLimit, kDegreesRangeEnd);
    case ConversionError::kHoehe:
      return RangeText(kHoeheRangeStart, kLowestHoehe, kHighestHoehe, kHoeheRangeEnd);
    case ConversionError::kRechtswert:
      return RangeText(kRechtswertRangeStart, -kRechtswertLimitKm, kRechtswertLimitKm, kKmRangeEnd);
    case ConversionError::kHochwert: {
      const double quarter = QuarterMeridianKm(ResolveEllipsoid(bessel));
      return RangeText(kHochwertRangeStart, -quarter, quarter, kKmRangeEnd, kHochwertDecimals);
    }
    case ConversionError::kX:
    case ConversionError::kY:
    case ConversionError::kZ:
      return RangeText(kCartesianRangeStart, -kCartesianLimitKm, kCartesianLimitKm, kKmRangeEnd);
    case ConversionError::kPointHeight:
      // The lower limit is shown as a positive depth, in whole kilometres: 1000 and 10000.
      return RangeText(kPointHeightRangeStart, -kLowestHoehe / kMetresPerKm,
                       kHighestHoehe / kMetresPerKm, kPointHeightRangeEnd, 0, kPointHeightRangeAnd);
    case ConversionError::kEllipsoid:
      return AxesRangeText();
    case ConversionError::kZone:
      return std::string(kUtmZoneText);
    case ConversionError::kUtmBand:
      return std::string(kUtmBandText);
    case ConversionError::kEasting:
      return RangeText(kOstwertRangeStart, 0.0, kUtmZoneMillion, kMetresRangeEnd);
    case ConversionError::kNorthing:
      return RangeText(kNordwertRangeStart, 0.0, kUtmSouthFalseNorthing, kMetresRangeEnd);
    case ConversionError::kOutsideGrid:
      if (gridFile.empty()) return std::string(kOutsideGridText);
      return std::string(kOutsideNamedGridStart) + ShownText(gridFile) +
             std::string(kOutsideNamedGridEnd);
    case ConversionError::kNoGrid:
      if (gridFile.empty()) return std::string(kNoGridText);
      return std::string(kNoNamedGridStart) + ShownText(gridFile) + std::string(kNoNamedGridEnd);
    case ConversionError::kMgrs:  // the converter's kinds: it gives its own reasons
    case ConversionError::kLine:
    case ConversionError::kNotFinite:
      return std::string();
  }
  // Reached only by a value that is none of the enumerators. With no default label above,
  // compilers that check enum switches can point out a kind that was left out.
  return std::string();
}

}  // namespace vermatik
