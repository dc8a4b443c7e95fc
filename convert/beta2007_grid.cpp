#include "convert/beta2007_grid.h"

#include <proj.h>

#include <cmath>
#include <numbers>

namespace vermatik {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The grid by its file name, as proj-data installs it; PROJ finds it on its search path
// (PROJ_DATA, then /usr/share/proj). Without "@" the grid is required: no grid, no operation.
constexpr const char* kDefinition = "+proj=hgridshift +grids=BETA2007.gsb";

}  // namespace

struct Beta2007Grid::Proj {
  PJ_CONTEXT* context = nullptr;
  PJ* operation = nullptr;
  ~Proj() {
    if (operation != nullptr) proj_destroy(operation);
    if (context != nullptr) proj_context_destroy(context);
  }
};

std::unique_ptr<Beta2007Grid> Beta2007Grid::Open(std::string& error) {
  auto proj = std::make_unique<Proj>();
  proj->context = proj_context_create();
  if (proj->context == nullptr) {
    error = "PROJ cannot start";
    return nullptr;
  }
  // PROJ would otherwise print its own diagnostics on standard error.
  proj_log_level(proj->context, PJ_LOG_NONE);
  // Never reach out to the network for a grid: the one installed is the one used.
  proj_context_set_enable_network(proj->context, 0);
  proj->operation = proj_create(proj->context, kDefinition);
  if (proj->operation == nullptr) {
    const int code = proj_context_errno(proj->context);
    error = std::string("the BeTA2007 grid BETA2007.gsb cannot be opened (") +
            proj_context_errno_string(proj->context, code) +
            "); it comes with Debian's package proj-data";
    return nullptr;
  }
  return std::unique_ptr<Beta2007Grid>(new Beta2007Grid(std::move(proj)));
}

Beta2007Grid::Beta2007Grid(std::unique_ptr<Proj> proj) : proj_(std::move(proj)) {}
Beta2007Grid::~Beta2007Grid() = default;

std::optional<LatLonDegrees> Beta2007Grid::Apply(LatLonDegrees p, bool forward) const {
  if (!std::isfinite(p.lat) || !std::isfinite(p.lon)) return std::nullopt;
  const PJ_COORD in = proj_coord(p.lon * kDegree, p.lat * kDegree, 0.0, 0.0);
  const PJ_COORD out = proj_trans(proj_->operation, forward ? PJ_FWD : PJ_INV, in);
  if (!std::isfinite(out.lp.lam) || !std::isfinite(out.lp.phi) || out.lp.lam == HUGE_VAL) {
    proj_errno_reset(proj_->operation);
    return std::nullopt;
  }
  return LatLonDegrees{out.lp.phi / kDegree, out.lp.lam / kDegree};
}

std::optional<LatLonDegrees> Beta2007Grid::ToEtrs89(LatLonDegrees dhdn) const {
  return Apply(dhdn, true);
}

std::optional<LatLonDegrees> Beta2007Grid::ToDhdn(LatLonDegrees etrs89) const {
  return Apply(etrs89, false);
}

}  // namespace vermatik
