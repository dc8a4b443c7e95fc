#include "converter/projections.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "converter/number_format.h"
#include "geodesy/angles.h"
#include "geodesy/gauss_krueger.h"
#include "geodesy/units.h"

namespace vermatik {
namespace {

constexpr double kStripWidth = 3.0;  // degrees
// Both grids put the central meridian half a million into the strip's or zone's million.
static_assert(kGaussKruegerFalseEasting == kUtmFalseEasting);
constexpr double kFalseEasting = kUtmFalseEasting;
// A longitude this close to a central meridian counts as on it (for the neighbour's side):
// what the cartesian input's arctangent leaves of an exact meridian.
constexpr double kOnMeridian = 1e-12;
// A round trip may leave a domain's edge by its rounding: this much beyond the reach (a tenth
// of a millimetre) counts as on it, and a grid value within a micrometre outside its million
// is put on the million's edge.
constexpr double kReachEdge = 1e-9;    // degrees
constexpr double kMillionEdge = 1e-6;  // metres

const TransverseMercator& GaussKruegerProjection() {
  static const TransverseMercator tm = MakeTransverseMercator(Bessel1841Ellipsoid, 1.0, 0.0, 0.0);
  return tm;
}

double Difference(double lon, double centralMeridian) {
  return RemainderOfTurn(lon - centralMeridian);
}

// A strip or a zone, named only where a message needs it.
struct Domain {
  const char* kind;  // "strip ", "UTM zone "
  int number;
  std::string Name() const { return kind + std::to_string(number); }
};

// A grid value read may lie this far beyond the reach along its parallel: the half diagonal
// of a metre's rounding, so that every value written at any precision reads back (near the
// poles, where the meridians meet, every longitude).
constexpr double kReadReachMetres = 1.0;
constexpr double kMetresPerDegree = 111320.0;  // of the equator; times the cosine on a parallel
constexpr double kDegree = std::numbers::pi / 180.0;

// `blame` is what to correct where the longitude is out of reach; `lat` is given for a
// position read from grid values, nothing for one to be projected.
ConversionFault Within(double lon, double centralMeridian, double reach, Domain domain,
                       ConversionError blame, std::optional<double> lat = std::nullopt) {
  const double d = Difference(lon, centralMeridian);
  if (std::fabs(d) <= reach + kReachEdge) return {};
  if (lat &&
      (std::fabs(d) - reach) * kMetresPerDegree * std::cos(*lat * kDegree) <= kReadReachMetres) {
    return {};
  }
  return {blame, "longitude " + ShortNumber(ReducedLongitude(lon)) + " is " +
                     ShortNumber(std::fabs(d)) + " degrees from the central meridian of " +
                     domain.Name() + " (" + ShortNumber(ReducedLongitude(centralMeridian)) +
                     "); it holds to " + ShortNumber(reach)};
}

// `value` names the grid value in the message (of the kind `blame`); `written` is that value
// as given, where the message should show it.
ConversionFault InMillion(double& offset, const char* value, const double* written, Domain domain,
                          ConversionError blame) {
  if (offset < -kFalseEasting && offset >= -kFalseEasting - kMillionEdge) offset = -kFalseEasting;
  if (offset >= kFalseEasting && offset <= kFalseEasting + kMillionEdge) {
    offset = kFalseEasting - kMillionEdge;
  }
  if (offset >= -kFalseEasting && offset < kFalseEasting) return {};  // as floor reads it
  return {blame, std::string(value) + (written != nullptr ? " " + ShortNumber(*written) : "") +
                     " would leave the million of " + domain.Name() + " (more than " +
                     ShortNumber(kFalseEasting / kMetresPerKm) + " km from its central meridian)"};
}

constexpr const char* kStrip = "strip ";
constexpr const char* kZone = "UTM zone ";

}  // namespace

double ReducedLongitude(double lon) {
  const double r = RemainderOfTurn(lon);
  return r == -180.0 ? 180.0 : r;
}

int StripOf(double lon, bool neighbour) {
  if (!std::isfinite(lon)) return 0;
  const double reduced = RemainderOfTurn(lon);  // exact
  const double q = reduced / kStripWidth;
  // Ties to even by the rounding of one addition, in the default rounding mode (nearbyint is
  // a library call on plain x86-64): 1.5 * 2^52 leaves no bits for a fraction of |q| <= 60.
  constexpr double kNoFraction = 6755399441055744.0;
  double strip = (q + kNoFraction) - kNoFraction;
  if (neighbour) strip += (q - strip >= -kOnMeridian) ? 1.0 : -1.0;
  int s = static_cast<int>(strip);
  while (s < 1) s += kStrips;  // at most twice: strip is within -61..61
  while (s > kStrips) s -= kStrips;
  return s;
}

ConversionFault ProjectGaussKrueger(GeoDegrees position, int strip, GridMetres& out) {
  const double centralMeridian = kStripWidth * strip;
  const Domain domain{kStrip, strip};
  if (ConversionFault fault = Within(position.lon.value, centralMeridian, kStripReach, domain,
                                     ConversionError::kLaenge)) {
    return fault;
  }
  out = TransverseMercatorForward(GaussKruegerProjection(), position, centralMeridian);
  if (ConversionFault fault =
          InMillion(out.easting, "the Rechtswert", nullptr, domain, ConversionError::kLaenge)) {
    return fault;
  }
  out.easting += strip * kStripMillion + kFalseEasting;
  return {};
}

ConversionFault UnprojectGaussKrueger(GridMetres grid, GeoDegrees& out) {
  const double strip = std::floor(grid.easting / kStripMillion);
  if (!(strip >= 1.0 && strip <= kStrips)) {
    return {ConversionError::kRechtswert,
            "Rechtswert " + ShortNumber(grid.easting) +
                " is no Gauss-Krueger easting: no strip number (1 to " + std::to_string(kStrips) +
                ") in its millions"};
  }
  const int s = static_cast<int>(strip);
  const double centralMeridian = kStripWidth * s;
  const GridMetres offset{grid.easting - strip * kStripMillion - kFalseEasting, grid.northing};
  out = TransverseMercatorInverse(GaussKruegerProjection(), offset, centralMeridian);
  if (!std::isfinite(out.lat.value) || !std::isfinite(out.lon.value)) {
    return {ConversionError::kHochwert,
            "Hochwert " + ShortNumber(grid.northing) + " lies beyond the pole"};
  }
  return Within(out.lon.value, centralMeridian, kStripReach, {kStrip, s},
                ConversionError::kRechtswert, out.lat.value);
}

ConversionFault ProjectUtm(GeoDegrees position, int zone, UtmDatum datum, UtmCoordinates& out) {
  const double centralMeridian = UtmCentralMeridian(zone);
  const Domain domain{kZone, zone};
  if (ConversionFault fault = Within(position.lon.value, centralMeridian, kZoneReach, domain,
                                     ConversionError::kLaenge)) {
    return fault;
  }
  out = LatLonToUtm(position, zone, datum);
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
  double offset = utm.easting - kFalseEasting;
  if (ConversionFault fault = InMillion(offset, "easting", &utm.easting, {kZone, utm.zone},
                                        ConversionError::kEasting)) {
    return fault;
  }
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
  return Within(out.lon.value, UtmCentralMeridian(utm.zone), kZoneReach, {kZone, utm.zone},
                ConversionError::kEasting, out.lat.value);
}

}  // namespace vermatik
