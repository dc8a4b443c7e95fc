#include "geodesy/mgrs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "geodesy/angles.h"
#include "geodesy/ups.h"
#include "geodesy/utm.h"
#include "geodesy/zones.h"

namespace vermatik {
namespace {

constexpr double kSquare = 100000.0;     // the lettered squares, metres
constexpr double kRowCycle = 2000000.0;  // 20 row letters
constexpr double kMgrsReach = 6.0;       // degrees from the central meridian read
constexpr std::string_view kRowLetters = "ABCDEFGHJKLMNPQRSTUV";
constexpr std::string_view kColumnLetters[3] = {"ABCDEFGH", "JKLMNPQR", "STUVWXYZ"};
constexpr int kEvenZoneRowShift = 5;
constexpr UtmDatum kDatum = UtmDatum::Wgs84;  // as GeoConvert and EPSG draw MGRS
constexpr double kMicrometres = 1e6;          // per metre: the finest digit

// The polar grid: for each band its column letters from its first column and its row letters
// from its first row (in squares from the UPS grid's origin), as the MGRS standard letters
// them.
struct PolarBand {
  char band;
  bool north;
  std::string_view columns;
  int firstColumn;
  std::string_view rows;
  int firstRow;
};
constexpr std::string_view kSouthRows = "ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr std::string_view kNorthRows = "ABCDEFGHJKLMNP";
constexpr PolarBand kPolarBands[4] = {
    {'A', false, "JKLPQRSTUXYZ", 8, kSouthRows, 8},
    {'B', false, "ABCFGHJKLPQR", 20, kSouthRows, 8},
    {'Y', true, "RSTUXYZ", 13, kNorthRows, 13},
    {'Z', true, "ABCFGHJ", 20, kNorthRows, 13},
};

const PolarBand* PolarBandOf(char band) {
  for (const PolarBand& p : kPolarBands) {
    if (p.band == band) return &p;
  }
  return nullptr;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendDigits(std::string& out, std::int64_t v, int width) {
  char text[kMgrsMaxDigits];
  static_assert(kMgrsMaxDigits <= 18, "the digits of a square fit an int64");
  for (int i = width - 1; i >= 0; --i) {
    text[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  out.append(text, static_cast<std::size_t>(width));
}

// The digits of a position within the square whose corner is (column, row), truncated: from
// whole micrometres, as GeoConvert counts them, so that both cut at the same place.
void AppendSquareDigits(std::string& out, double easting, double northing, double column,
                        double row, int digits) {
  const auto top = static_cast<std::int64_t>(kSquare * kMicrometres) - 1;
  const auto within = [&](double metres, double square) {
    const auto v = static_cast<std::int64_t>(std::floor(metres * kMicrometres)) -
                   static_cast<std::int64_t>(square * kSquare * kMicrometres);
    return v < 0 ? 0 : (v > top ? top : v);  // a rounding at the square's edge stays inside
  };
  std::int64_t scale = 1;
  for (int i = digits; i < kMgrsMaxDigits; ++i) scale *= 10;
  AppendDigits(out, within(easting, column) / scale, digits);
  AppendDigits(out, within(northing, row) / scale, digits);
}

bool AppendPolar(std::string& out, GeoDegrees position, int digits) {
  const bool north = position.lat.value > 0.0;
  const GridMetres ups = LatLonToUps(position, north);
  const bool west = ups.easting < kUpsFalseOrigin;
  const PolarBand& band = kPolarBands[(north ? 2 : 0) + (west ? 0 : 1)];
  const double column = std::floor(ups.easting / kSquare);
  const double row = std::floor(ups.northing / kSquare);
  const double c = column - band.firstColumn;
  const double r = row - band.firstRow;
  // Every position of a cap lies in its band's letters; a NaN is refused here too.
  if (!(c >= 0.0 && c < static_cast<double>(band.columns.size()) && r >= 0.0 &&
        r < static_cast<double>(band.rows.size()))) {
    return false;
  }
  out.push_back(band.band);
  out.push_back(band.columns[static_cast<std::size_t>(c)]);
  out.push_back(band.rows[static_cast<std::size_t>(r)]);
  AppendSquareDigits(out, ups.easting, ups.northing, column, row, digits);
  return true;
}

}  // namespace

bool AppendMgrs(std::string& out, GeoDegrees position, int digits) {
  if (digits < 0 || digits > kMgrsMaxDigits || !std::isfinite(position.lon.value)) return false;
  const double lat = position.lat.value;
  if (!(std::fabs(lat) <= 90.0)) return false;
  position.lon = LongitudeDegrees(AngleInHalfTurn(position.lon.value));
  if (lat >= kMgrsNorthLimit || lat < kMgrsSouthLimit) return AppendPolar(out, position, digits);
  const int zone = MgrsZoneOf(position);
  UtmCoordinates utm = LatLonToUtm(position, zone, kDatum);
  if (utm.south && !(utm.northing < kUtmSouthFalseNorthing)) {
    // Within rounding south of the equator the southern northing comes out as the false
    // northing itself, a row beyond the grid: that is the equator, lettered in band N as the
    // band rule already has it.
    position.lat = LatitudeDegrees(0.0);
    utm = LatLonToUtm(position, zone, kDatum);
  }
  const double northing = utm.northing;  // the south's with its false northing
  const double column = std::floor(utm.easting / kSquare);
  const double row = std::floor(northing / kSquare);
  // Between 80 S and 84 N every easting of a zone (widened or not) lies in its columns 1..8.
  if (!(column >= 1.0 && column <= 8.0 && row >= 0.0 && row < kUtmSouthFalseNorthing / kSquare)) {
    return false;
  }
  const int rowIndex = (static_cast<int>(row) + (zone % 2 == 0 ? kEvenZoneRowShift : 0)) %
                       static_cast<int>(kRowLetters.size());
  // The zone in two digits, as GEOTRANS and GeographicLib write it.
  out.push_back(static_cast<char>('0' + zone / 10));
  out.push_back(static_cast<char>('0' + zone % 10));
  // South of the equator the band is a southern one (M at most), which the rounding of the
  // latitude's distance from 80 S could miss by a unit in the last place.
  constexpr int kLastSouthernBand = 9;  // M
  int band = UtmBandIndexOf(position.lat);
  if (utm.south && band > kLastSouthernBand) band = kLastSouthernBand;
  out.push_back(kUtmBandLetters[static_cast<std::size_t>(band)]);
  out.push_back(kColumnLetters[(zone - 1) % 3][static_cast<std::size_t>(column) - 1]);
  out.push_back(kRowLetters[static_cast<std::size_t>(rowIndex)]);
  AppendSquareDigits(out, utm.easting, northing, column, row, digits);
  return true;
}

std::string_view MgrsColumnLetters(int zone) { return kColumnLetters[(zone - 1) % 3]; }

std::string_view MgrsPolarColumnLetters(char band) {
  const PolarBand* p = PolarBandOf(band);
  return p != nullptr ? p->columns : std::string_view();
}

std::string_view MgrsPolarRowLetters(char band) {
  const PolarBand* p = PolarBandOf(band);
  return p != nullptr ? p->rows : std::string_view();
}

namespace {

// The two letters of the 100 km square from reference[k] on (either case): their places among
// the column and the row letters; false, with the fault set, where either is missing or not
// among them (find never matches the '\0' that stands for a missing one).
bool ReadSquareLetters(std::string_view reference, std::size_t k, std::string_view columns,
                       std::string_view rows, MgrsReading& r, std::size_t& column,
                       std::size_t& row) {
  const auto place = [reference](std::size_t i, std::string_view letters) {
    return letters.find(Upper(i < reference.size() ? reference[i] : '\0'));
  };
  column = place(k, columns);
  row = place(k + 1, rows);
  if (column != std::string_view::npos && row != std::string_view::npos) return true;
  r.fault = MgrsFault::kSquare;
  return false;
}

// The digits after the square letters: false, with the fault set, for letters among them or
// a count that tells no easting and northing of up to kMgrsMaxDigits each.
bool ReadSquareDigits(std::string_view digits, MgrsReading& r, double& east, double& north,
                      double& unit) {
  for (const char c : digits) {
    if (!IsDigit(c)) {
      r.fault = MgrsFault::kLetterAmongDigits;
      return false;
    }
  }
  if (digits.size() % 2 != 0 || digits.size() > 2 * kMgrsMaxDigits) {
    r.fault = MgrsFault::kDigitCount;
    return false;
  }
  const std::size_t half = digits.size() / 2;
  east = 0.0;
  north = 0.0;
  for (std::size_t i = 0; i < half; ++i) {
    east = east * 10.0 + (digits[i] - '0');
    north = north * 10.0 + (digits[half + i] - '0');
  }
  unit = kSquare / std::pow(10.0, static_cast<double>(half));
  return true;
}

// A polar reference: band, column and row letters, digits; the square must reach into its
// cap (north of 84 N, south of 80 S) and its half of the grid (west or east of the zero
// meridian).
MgrsReading ReadPolar(std::string_view reference) {
  MgrsReading r;
  r.band = Upper(reference[0]);
  const PolarBand& band = *PolarBandOf(r.band);
  std::size_t column = 0;
  std::size_t row = 0;
  if (!ReadSquareLetters(reference, 1, band.columns, band.rows, r, column, row)) return r;
  double east = 0.0;
  double north = 0.0;
  double unit = 0.0;
  if (!ReadSquareDigits(reference.substr(3), r, east, north, unit)) return r;
  const double west = (band.firstColumn + static_cast<double>(column)) * kSquare + east * unit;
  const double south = (band.firstRow + static_cast<double>(row)) * kSquare + north * unit;
  const GeoDegrees centre = UpsToLatLon({west + 0.5 * unit, south + 0.5 * unit}, band.north);
  // The square's point nearest the pole, and its side of the zero meridian.
  const GeoDegrees nearest = UpsToLatLon({std::clamp(kUpsFalseOrigin, west, west + unit),
                                          std::clamp(kUpsFalseOrigin, south, south + unit)},
                                         band.north);
  const bool inCap = band.north ? nearest.lat.value >= kMgrsNorthLimit
                                : nearest.lat.value <= kMgrsSouthLimit;
  const bool westBand = band.band == 'A' || band.band == 'Y';
  const bool onSide = westBand ? west < kUpsFalseOrigin : west + unit > kUpsFalseOrigin;
  if (!inCap || !onSide) {
    r.fault = MgrsFault::kOutsideBand;
    return r;
  }
  r.centre = centre;
  return r;
}

}  // namespace

MgrsReading ReadMgrs(std::string_view reference) {
  if (!reference.empty() && PolarBandOf(Upper(reference[0])) != nullptr) {
    return ReadPolar(reference);
  }
  MgrsReading r;
  std::size_t k = 0;
  int zone = 0;
  while (k < reference.size() && k < 2 && IsDigit(reference[k]))
    zone = zone * 10 + (reference[k++] - '0');
  if (k == 0 || zone < 1 || zone > kUtmZones) {
    r.fault = MgrsFault::kZone;
    return r;
  }
  r.zone = zone;
  const char bandLetter = Upper(k < reference.size() ? reference[k] : '\0');
  const std::optional<UtmBand> latitudes = UtmBandLatitudes(bandLetter);
  if (!latitudes) {
    r.fault = PolarBandOf(bandLetter) != nullptr ? MgrsFault::kPolarBand : MgrsFault::kBand;
    return r;
  }
  r.band = bandLetter;
  ++k;
  if (bandLetter == 'X' && (zone == 32 || zone == 34 || zone == 36)) {
    r.fault = MgrsFault::kNoSuchXZone;
    return r;
  }
  std::size_t column = 0;
  std::size_t row = 0;
  if (!ReadSquareLetters(reference, k, MgrsColumnLetters(zone), kRowLetters, r, column, row)) {
    return r;
  }
  k += 2;
  double eastDigits = 0.0;
  double northDigits = 0.0;
  double unit = 0.0;
  if (!ReadSquareDigits(reference.substr(k), r, eastDigits, northDigits, unit)) return r;
  // The digits count from the square's corner in units of its precision; the centre of
  // that smaller square is half a unit further.
  const double easting = (static_cast<double>(column) + 1.0) * kSquare + (eastDigits + 0.5) * unit;
  const int rowShift = zone % 2 == 0 ? kEvenZoneRowShift : 0;
  const int rowInCycle = (static_cast<int>(row) - rowShift + static_cast<int>(kRowLetters.size())) %
                         static_cast<int>(kRowLetters.size());
  const double inCycle = rowInCycle * kSquare + (northDigits + 0.5) * unit;

  // The row letters repeat every 2000 km; the band, less than that high, tells which cycle.
  // Its southern edge lies furthest south at the central meridian in the north and at the
  // zone's edge in the south, within a few kilometres either way.
  const bool south = latitudes->south.value < 0.0;
  const GeoDegrees bandSouth{latitudes->south, LongitudeDegrees(UtmCentralMeridian(zone))};
  const double edge = LatLonToUtm(bandSouth, zone, kDatum).northing;
  const double lowest = edge - kSquare;
  const double northing = inCycle + kRowCycle * std::ceil((lowest - inCycle) / kRowCycle);
  const GeoDegrees centre = UtmToLatLon({zone, south, easting, northing}, kDatum);

  // The square must reach into its band, and its corner nearest the central meridian and the
  // equator lie within the zone's reach: the meridians converge polewards, so that corner is
  // the square's least distant in longitude (Svalbard's wide zones reach 6 degrees at 84 N).
  // Degrees of latitude: the square's half diagonal, and more.
  const double slack = unit / 110000.0;
  const double lat = centre.lat.value;
  const double west = easting - 0.5 * unit;
  const double nearest = west > kUtmFalseEasting ? west : std::fmin(west + unit, kUtmFalseEasting);
  const double equatorward = northing + (south ? 0.5 : -0.5) * unit;
  const GeoDegrees side = UtmToLatLon({zone, south, nearest, equatorward}, kDatum);
  const double lonOff = std::fabs(FromCentralMeridian(side.lon, UtmCentralMeridian(zone)));
  if (!(lat >= latitudes->south.value - slack && lat <= latitudes->north.value + slack) ||
      !(lonOff <= kMgrsReach)) {
    r.fault = MgrsFault::kOutsideBand;
    return r;
  }
  r.centre = centre;
  return r;
}

}  // namespace vermatik
