#include "converter/systems.h"

#include <array>
#include <utility>

namespace vermatik {
namespace {

constexpr std::array<std::pair<std::string_view, System>, 6> kSystems{{
    {"geo", System::Geo},
    {"gps", System::Gps},
    {"gk", System::Gk},
    {"utm", System::Utm},
    {"xyz", System::Xyz},
    {"xyz-gps", System::XyzGps},
}};

}  // namespace

std::optional<System> SystemByName(std::string_view name) {
  for (const auto& [n, s] : kSystems) {
    if (n == name) return s;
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
  if (name == "helmert") return DatumShift::Helmert;
  if (name == "beta2007") return DatumShift::Beta2007;
  return std::nullopt;
}

}  // namespace vermatik
