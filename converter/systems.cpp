#include "converter/systems.h"

#include <array>
#include <charconv>
#include <utility>

namespace vermatik {
namespace {

constexpr std::array<std::pair<std::string_view, System>, 10> kSystems{{
    {"geo", System::Geo},
    {"gps", System::Gps},
    {"gk", System::Gk},
    {"utm", System::Utm},
    {"xyz", System::Xyz},
    {"xyz-gps", System::XyzGps},
    {"mgrs", System::Mgrs},
    // What people write for the same datums.
    {"wgs84", System::Gps},
    {"etrs89", System::Gps},
    {"dhdn", System::Geo},
}};

// The EPSG codes of what the converter holds, as ranges of consecutive codes; a strip or
// zone is the code's offset from `first` plus `base`.
struct EpsgRange {
  int first;
  int last;
  System system;
  int base;  // 0: neither strip nor zone
  GpsEllipsoid ellipsoid = GpsEllipsoid::Grs80;
  bool south = false;
};

constexpr GpsEllipsoid kGrs80 = GpsEllipsoid::Grs80;
constexpr GpsEllipsoid kWgs84 = GpsEllipsoid::Wgs84;

constexpr std::array<EpsgRange, 9> kEpsg{{
    {4314, 4314, System::Geo, 0},                  // DHDN
    {4258, 4258, System::Gps, 0, kGrs80},          // ETRS89
    {4326, 4326, System::Gps, 0, kWgs84},          // WGS 84
    {4936, 4936, System::XyzGps, 0, kGrs80},       // ETRS89 geocentric
    {4978, 4978, System::XyzGps, 0, kWgs84},       // WGS 84 geocentric
    {31466, 31469, System::Gk, 2},                 // DHDN / 3-degree Gauss-Kruger zone 2..5
    {25828, 25838, System::Utm, 28, kGrs80},       // ETRS89 / UTM zone 28N..38N
    {32601, 32660, System::Utm, 1, kWgs84},        // WGS 84 / UTM zone 1N..60N
    {32701, 32760, System::Utm, 1, kWgs84, true},  // WGS 84 / UTM zone 1S..60S
}};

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
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
  for (const EpsgRange& r : kEpsg) {
    if (code < r.first || code > r.last) continue;
    SystemChoice choice{r.system, std::nullopt, std::nullopt, r.south, true, r.ellipsoid};
    if (r.system == System::Gk) choice.strip = code - r.first + r.base;
    if (r.system == System::Utm) choice.zone = code - r.first + r.base;
    return choice;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SystemChoice> SystemByName(std::string_view name) {
  constexpr std::string_view kEpsgPrefix = "epsg:";
  if (name.size() > kEpsgPrefix.size() &&
      SameIgnoringCase(name.substr(0, kEpsgPrefix.size()), kEpsgPrefix)) {
    return EpsgByCode(name.substr(kEpsgPrefix.size()));
  }
  for (const auto& [n, s] : kSystems) {
    if (SameIgnoringCase(n, name)) {
      return SystemChoice{s, std::nullopt, std::nullopt, false, false, OwnEllipsoid(s)};
    }
  }
  return std::nullopt;
}

std::string_view SystemName(System system) {
  for (const auto& [n, s] : kSystems) {
    if (s == system) return n;
  }
  return {};
}

std::optional<DatumShift> DatumShiftByName(std::string_view name) {
  if (SameIgnoringCase(name, "helmert")) return DatumShift::Helmert;
  if (SameIgnoringCase(name, "beta2007")) return DatumShift::Beta2007;
  return std::nullopt;
}

}  // namespace vermatik
