/*
 * Turns a system or datum shift name as typed into the values the converter works with, and lists
 * the known names for the usage error. A name starting with "epsg:" is decided by the table of
 * codes alone; other names are tried against kSystemRows, then the aliases. Lookup and error text
 * read the same tables, so a row added to one shows up in both. The tables are constant, so calls
 * may come in any order.
 */
#include "converter/systems.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace vermatik {
namespace {

// What people write for the same datums.
constexpr std::array<std::pair<std::string_view, System>, 3> kAliases{{
    {"wgs84", System::Gps},
    {"etrs89", System::Gps},
    {"dhdn", System::Geo},
}};

// The EPSG codes of what the converter holds, as ranges of consecutive codes; a strip or
// zone is the code's offset from `first` plus `base`.
struct EpsgRange {
  // Both ends belong to the range.
  int first;
  int last;
  System system;
  int base;  // 0: neither strip nor zone
  GpsEllipsoid ellipsoid = GpsEllipsoid::Grs80;
  bool south = false;
  bool zonePrefix = false;
};

constexpr GpsEllipsoid kGrs80 = GpsEllipsoid::Grs80;
constexpr GpsEllipsoid kWgs84 = GpsEllipsoid::Wgs84;

// The array's size must match its rows: a spare element would be the range 0 to 0, which EPSG:0
// would match and the list of codes would show. The order of rows is free as long as no ranges
// overlap, since the first match wins.
constexpr std::array<EpsgRange, 16> kEpsg{{
    {4314, 4314, System::Geo, 0},             // DHDN
    {4258, 4258, System::Gps, 0, kGrs80},     // ETRS89
    {4937, 4937, System::Gps, 0, kGrs80},     // ETRS89, ellipsoidal height
    {4326, 4326, System::Gps, 0, kWgs84},     // WGS 84
    {4979, 4979, System::Gps, 0, kWgs84},     // WGS 84, ellipsoidal height
    {4936, 4936, System::XyzGps, 0, kGrs80},  // ETRS89 geocentric
    {4978, 4978, System::XyzGps, 0, kWgs84},  // WGS 84 geocentric
    {31466, 31469, System::Gk, 2},            // DHDN / 3-degree Gauss-Kruger zone 2..5, N-E
    {5676, 5679, System::Gk, 2},              // the same, E-N
    {5680, 5680, System::Gk, 1},              // DHDN / 3-degree Gauss-Kruger zone 1 (E-N)
    {25828, 25838, System::Utm, 28, kGrs80},  // ETRS89 / UTM zone 28N..38N
    {4647, 4647, System::Utm, 32, kGrs80, false, true},  // ETRS89 / UTM zone 32N (zE-N)
    {5650, 5650, System::Utm, 33, kGrs80, false, true},  // ETRS89 / UTM zone 33N (zE-N)
    {32601, 32660, System::Utm, 1, kWgs84},              // WGS 84 / UTM zone 1N..60N
    {32701, 32760, System::Utm, 1, kWgs84, true},        // WGS 84 / UTM zone 1S..60S
    {3857, 3857, System::PseudoMercator, 0, kWgs84},     // WGS 84 / Pseudo-Mercator
}};

// Folds A to Z regardless of locale; other bytes must match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<SystemChoice> EpsgByCode(std::string_view digits) {
  int code = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  // The whole text must be the number: "4326x" stops early and a code too large for int sets ec,
  // so both give nothing.
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
  for (const EpsgRange& r : kEpsg) {
    if (code < r.first || code > r.last) continue;
    // Hochwert first is tied to the row beginning at 31466; splitting that row would lose it for
    // the later codes.
    SystemChoice choice{r.system, std::nullopt, std::nullopt, r.south,
                        true,     r.ellipsoid,  r.zonePrefix, r.first == 31466};
    // 31467 gives 31467 - 31466 + 2 = strip 3; likewise 25832 below gives zone 32.
    if (r.system == System::Gk) choice.strip = code - r.first + r.base;
    if (r.system == System::Utm) choice.zone = code - r.first + r.base;
    return choice;
  }
  return std::nullopt;
}

SystemChoice OwnChoice(System s) {
  return SystemChoice{s, std::nullopt, std::nullopt, false, false, OwnEllipsoid(s)};
}

}  // namespace

std::optional<SystemChoice> SystemByName(std::string_view name) {
  constexpr std::string_view kEpsgPrefix = "epsg:";
  if (name.size() > kEpsgPrefix.size() &&
      SameIgnoringCase(name.substr(0, kEpsgPrefix.size()), kEpsgPrefix)) {
    return EpsgByCode(name.substr(kEpsgPrefix.size()));
  }
  for (const SystemRow& row : kSystemRows) {
    // Without the test for an empty row name, an empty input would select Pseudo-Mercator.
    if (!row.name.empty() && SameIgnoringCase(row.name, name)) return OwnChoice(row.system);
  }
  for (const auto& [alias, s] : kAliases) {
    if (SameIgnoringCase(alias, name)) return OwnChoice(s);
  }
  return std::nullopt;
}

std::string KnownEpsgCodes() {
  std::array<EpsgRange, kEpsg.size()> sorted = kEpsg;
  std::sort(sorted.begin(), sorted.end(),
            [](const EpsgRange& a, const EpsgRange& b) { return a.first < b.first; });
  std::string text;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const int first = sorted[i].first;
    // Adjoining rows merge, which needs the sorted order: 5676-5679 and 5680 become "5676-5680".
    // The inner ++i uses up the merged rows.
    int last = sorted[i].last;
    while (i + 1 < sorted.size() && sorted[i + 1].first == last + 1) last = sorted[++i].last;
    if (!text.empty()) text += ", ";
    text += std::to_string(first);
    if (last != first) text += "-" + std::to_string(last);
  }
  return text;
}

// Empty for Pseudo-Mercator, which is named by its code.
std::string_view SystemName(System system) { return RowOf(system).name; }

std::string UnknownSystem(std::string_view name) {
  std::string known;
  for (const SystemRow& row : kSystemRows) {
    if (row.name.empty()) continue;
    if (!known.empty()) known += ", ";
    known += row.name;
  }
  // A semicolon sets the aliases apart: "..., mgrs; wgs84, etrs89, dhdn".
  for (std::size_t i = 0; i < kAliases.size(); ++i)
    known.append(i == 0 ? "; " : ", ").append(kAliases[i].first);
  return "unknown system \"" + std::string(name) + "\" (" + known + "; EPSG:" + KnownEpsgCodes() +
         ")";
}

std::optional<DatumShift> DatumShiftByName(std::string_view name) {
  if (SameIgnoringCase(name, "helmert")) return DatumShift::Helmert;
  if (SameIgnoringCase(name, "beta2007")) return DatumShift::Beta2007;
  return std::nullopt;
}

}  // namespace vermatik
