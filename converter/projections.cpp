/*
 * Converts geographic positions to Gauss-Krueger or UTM grid values and back, answering with a
 * worded fault when a value falls outside its strip or zone. Forward, the longitude's distance
 * from the central meridian is checked, then the position is projected, then the easting's offset
 * is held to its million. Backward, the grid values are checked before the inverse runs, and the
 * resulting longitude must again lie within reach. An empty fault means success. The result is
 * written before the last checks, so a caller must look at the fault before using it.
 */
#include "converter/projections.h"

#include <cmath>
#include <optional>

#include "converter/number_format.h"
#include "geodesy/angles.h"
#include "geodesy/gauss_krueger.h"
#include "geodesy/units.h"

namespace vermatik {
namespace {

// Both grids put the central meridian half a million into the strip's or zone's million.
static_assert(kGaussKruegerFalseEasting == kUtmFalseEasting);
constexpr double kFalseEasting = kUtmFalseEasting;

const TransverseMercator& GaussKruegerProjection() {
  // Built on the first call and shared by all strips, since the central meridian is passed with
  // each projection and not stored here.
  static const TransverseMercator tm = MakeTransverseMercator(Bessel1841Ellipsoid, 1.0, 0.0, 0.0);
  return tm;
}

// A strip or a zone, named only where a message needs it.
struct Domain {
  // Must end in its own space, as Name appends the number directly, and must outlive the Domain,
  // which keeps only the pointer.
  const char* kind;  // "strip ", "UTM zone "
  int number;
  std::string Name() const { return kind + std::to_string(number); }
};

// `blame` is what to correct where the longitude is out of reach; `lat` is given for a
// position read from grid values, nothing for one to be projected.
ConversionFault Within(LongitudeDegrees lon, double centralMeridian, double reach, Domain domain,
                       ConversionError blame, std::optional<LatitudeDegrees> lat = std::nullopt) {
  const double d = FromCentralMeridian(lon, centralMeridian);
  // A position read from a grid is measured by a test that also takes its latitude; one still to
  // be projected by the distance alone.
  if (lat ? WithinReadReach(d, reach, *lat) : WithinReach(d, reach)) return {};
  return {blame, "longitude " + ShortNumber(ReducedLongitude(lon.value)) + " is " +
                     ShortNumber(std::fabs(d)) + " degrees from the central meridian of " +
                     domain.Name() + " (" + ShortNumber(ReducedLongitude(centralMeridian)) +
                     "); it holds to " + ShortNumber(reach)};
}

// `value` names the grid value in the message (of the kind `blame`); `written` is that value
// as given, where the message should show it.
ConversionFault InMillion(double& offset, const char* value, const double* written, Domain domain,
                          ConversionError blame) {
  // The offset counts from the central meridian, without false easting. It is a reference, so
  // callers go on with whatever IntoMillion leaves in it.
  if (IntoMillion(offset)) return {};
  return {blame, std::string(value) + (written != nullptr ? " " + ShortNumber(*written) : "") +
                     " would leave the million of " + domain.Name() + " (more than " +
                     ShortNumber(kFalseEasting / kMetresPerKm) + " km from its central meridian)"};
}

constexpr const char* kStrip = "strip ";
constexpr const char* kZone = "UTM zone ";

}  // namespace

double ReducedLongitude(double lon) {
  // The half turn has two spellings; -180 becomes 180, so messages show one.
  const double r = AngleInHalfTurn(lon);
  return r == -180.0 ? 180.0 : r;
}

ConversionFault ProjectGaussKrueger(GeoDegrees position, int strip, GridMetres& out) {
  const double centralMeridian = kStripWidth * strip;
  const Domain domain{kStrip, strip};
  if (ConversionFault fault =
          Within(position.lon, centralMeridian, kStripReach, domain, ConversionError::kLaenge)) {
    return fault;
  }
  out = TransverseMercatorForward(GaussKruegerProjection(), position, centralMeridian);
  if (ConversionFault fault =
          InMillion(out.easting, "the Rechtswert", nullptr, domain, ConversionError::kLaenge)) {
    return fault;
  }
  // Added only after the check, which needs the bare offset: in strip 4, an offset of -20000 gives
  // 4000000 + 500000 - 20000 = 4480000.
  out.easting += strip * kStripMillion + kFalseEasting;
  return {};
}

ConversionFault UnprojectGaussKrueger(GridMetres grid, GeoDegrees& out) {
  const double strip = std::floor(grid.easting / kStripMillion);
  // Written as a negation so that NaN is refused too, and placed before the cast to int, which is
  // undefined for values int cannot hold.
  if (!(strip >= 1.0 && strip <= kStrips)) {
    return {ConversionError::kRechtswert,
            "Rechtswert " + ShortNumber(grid.easting) +
                " is no Gauss-Krueger easting: no strip number (1 to " + std::to_string(kStrips) +
                ") in its millions"};
  }
  const int s = static_cast<int>(strip);
  const double centralMeridian = kStripWidth * s;
  // Undoes the forward sum: 3400000 has strip 3 and leaves an offset of -100000, west of the
  // central meridian.
  const GridMetres offset{grid.easting - strip * kStripMillion - kFalseEasting, grid.northing};
  out = TransverseMercatorInverse(GaussKruegerProjection(), offset, centralMeridian);
  // Comes before the reach check, so that a failed inverse is blamed on the Hochwert and not on
  // the Rechtswert.
  if (!std::isfinite(out.lat.value) || !std::isfinite(out.lon.value)) {
    return {ConversionError::kHochwert,
            "Hochwert " + ShortNumber(grid.northing) + " lies beyond the pole"};
  }
  return Within(out.lon, centralMeridian, kStripReach, {kStrip, s}, ConversionError::kRechtswert,
                out.lat);
}

ConversionFault ProjectUtm(GeoDegrees position, int zone, UtmDatum datum, UtmCoordinates& out) {
  const double centralMeridian = UtmCentralMeridian(zone);
  const Domain domain{kZone, zone};
  if (ConversionFault fault =
          Within(position.lon, centralMeridian, kUtmZoneReach, domain, ConversionError::kLaenge)) {
    return fault;
  }
  out = LatLonToUtm(position, zone, datum);
  // LatLonToUtm's easting includes the false easting, so it is taken off for the check and put
  // back afterwards.
  double offset = out.easting - kFalseEasting;
  if (ConversionFault fault =
          InMillion(offset, "the easting", nullptr, domain, ConversionError::kLaenge)) {
    return fault;
  }
  out.easting = kFalseEasting + offset;
  return {};
}

ConversionFault UnprojectUtm(const UtmCoordinates& utm, UtmDatum datum, bool acrossEquator,
                             GeoDegrees& out) {
  // This offset serves the check alone; the inverse below gets the easting as given.
  double offset = utm.easting - kFalseEasting;
  if (ConversionFault fault = InMillion(offset, "easting", &utm.easting, {kZone, utm.zone},
                                        ConversionError::kEasting)) {
    return fault;
  }
  // Both limits themselves pass, as each is the equator; the negated comparisons also refuse NaN.
  // With acrossEquator, a northing may run past the equator of its hemisphere.
  if (!acrossEquator &&
      (utm.south ? !(utm.northing <= kUtmSouthFalseNorthing) : !(utm.northing >= 0.0))) {
    return {ConversionError::kNorthing,
            utm.south ? "northing " + ShortNumber(utm.northing) +
                            " lies north of the equator, beyond the southern hemisphere's " +
                            ShortNumber(kUtmSouthFalseNorthing)
                      : "northing " + ShortNumber(utm.northing) +
                            " is negative: south of the equator write the zone with s (" +
                            std::to_string(utm.zone) + "s) and the northing from " +
                            ShortNumber(kUtmSouthFalseNorthing)};
  }
  out = UtmToLatLon(utm, datum);
  if (!std::isfinite(out.lat.value) || !std::isfinite(out.lon.value)) {
    return {ConversionError::kNorthing,
            "northing " + ShortNumber(utm.northing) + " lies beyond the pole"};
  }
  // The longitude came out of the grid values, so one out of reach is blamed on the easting.
  return Within(out.lon, UtmCentralMeridian(utm.zone), kUtmZoneReach, {kZone, utm.zone},
                ConversionError::kEasting, out.lat);
}

}  // namespace vermatik
