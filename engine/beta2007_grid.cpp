#include "engine/beta2007_grid.h"

#include <dlfcn.h>
#include <proj.h>

#include <cmath>
#include <numbers>

namespace vermatik {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The grid by its file name, as proj-data installs it; PROJ finds it on its search path
// (PROJ_DATA, then /usr/share/proj). Without "@" the grid is required: no grid, no operation.
constexpr const char* kDefinition = "+proj=hgridshift +grids=BETA2007.gsb";

// PROJ, loaded on the first use of the grid rather than linked: the library and what it pulls
// in (network, database and image libraries, some forty in all) would otherwise be mapped at
// every start of the window program, which needs the grid only where the settings choose it;
// that mapping cost more than the rest of a short batch run. Loaded once, never unloaded.
struct ProjLibrary {
  decltype(&proj_context_create) contextCreate = nullptr;
  decltype(&proj_context_destroy) contextDestroy = nullptr;
  decltype(&proj_log_level) logLevel = nullptr;
  decltype(&proj_context_set_enable_network) setEnableNetwork = nullptr;
  decltype(&proj_create) create = nullptr;
  decltype(&proj_destroy) destroy = nullptr;
  decltype(&proj_context_errno) contextErrno = nullptr;
  decltype(&proj_context_errno_string) contextErrnoString = nullptr;
  decltype(&proj_trans) trans = nullptr;
  decltype(&proj_errno_reset) errnoReset = nullptr;
  std::string failure;  // why it could not be loaded; empty when it was

  ProjLibrary() {
    void* handle = dlopen(VERMATIK_PROJ_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = dlerror();
      failure = std::string("PROJ cannot be loaded (") +
                (why != nullptr ? why : VERMATIK_PROJ_SONAME) +
                "); it comes with Debian's package libproj25";
      return;
    }
    const bool all = Bind(handle, contextCreate, "proj_context_create") &&
                     Bind(handle, contextDestroy, "proj_context_destroy") &&
                     Bind(handle, logLevel, "proj_log_level") &&
                     Bind(handle, setEnableNetwork, "proj_context_set_enable_network") &&
                     Bind(handle, create, "proj_create") && Bind(handle, destroy, "proj_destroy") &&
                     Bind(handle, contextErrno, "proj_context_errno") &&
                     Bind(handle, contextErrnoString, "proj_context_errno_string") &&
                     Bind(handle, trans, "proj_trans") &&
                     Bind(handle, errnoReset, "proj_errno_reset");
    if (!all) failure = std::string(VERMATIK_PROJ_SONAME) + " lacks a function of PROJ's";
  }

  template <typename Function>
  static bool Bind(void* handle, Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
  }
};

const ProjLibrary& Library() {
  static const ProjLibrary library;
  return library;
}

}  // namespace

struct Beta2007Grid::Proj {
  const ProjLibrary& library = Library();
  PJ_CONTEXT* context = nullptr;
  PJ* operation = nullptr;
  ~Proj() {
    if (operation != nullptr) library.destroy(operation);
    if (context != nullptr) library.contextDestroy(context);
  }
};

std::unique_ptr<Beta2007Grid> Beta2007Grid::Open(std::string& error) {
  if (!Library().failure.empty()) {
    error = Library().failure;
    return nullptr;
  }
  auto proj = std::make_unique<Proj>();
  const ProjLibrary& library = proj->library;
  proj->context = library.contextCreate();
  if (proj->context == nullptr) {
    error = "PROJ cannot start";
    return nullptr;
  }
  // PROJ would otherwise print its own diagnostics on standard error.
  library.logLevel(proj->context, PJ_LOG_NONE);
  // Never reach out to the network for a grid: the one installed is the one used.
  library.setEnableNetwork(proj->context, 0);
  proj->operation = library.create(proj->context, kDefinition);
  if (proj->operation == nullptr) {
    const int code = library.contextErrno(proj->context);
    error = std::string("the BeTA2007 grid BETA2007.gsb cannot be opened (") +
            library.contextErrnoString(proj->context, code) +
            "); it comes with Debian's package proj-data";
    return nullptr;
  }
  return std::unique_ptr<Beta2007Grid>(new Beta2007Grid(std::move(proj)));
}

Beta2007Grid::Beta2007Grid(std::unique_ptr<Proj> proj) : proj_(std::move(proj)) {}
Beta2007Grid::~Beta2007Grid() = default;

std::optional<GeoDegrees> Beta2007Grid::Apply(GeoDegrees p, bool forward) const {
  if (!std::isfinite(p.lat.value) || !std::isfinite(p.lon.value)) return std::nullopt;
  PJ_COORD in{};
  in.lpzt = {p.lon.value * kDegree, p.lat.value * kDegree, 0.0, 0.0};
  const PJ_COORD out = proj_->library.trans(proj_->operation, forward ? PJ_FWD : PJ_INV, in);
  if (!std::isfinite(out.lp.lam) || !std::isfinite(out.lp.phi) || out.lp.lam == HUGE_VAL) {
    proj_->library.errnoReset(proj_->operation);
    return std::nullopt;
  }
  return GeoDegrees{LatitudeDegrees(out.lp.phi / kDegree), LongitudeDegrees(out.lp.lam / kDegree),
                    p.height};
}

std::optional<GeoDegrees> Beta2007Grid::ToEtrs89(GeoDegrees dhdn) const {
  return Apply(dhdn, true);
}

std::optional<GeoDegrees> Beta2007Grid::ToDhdn(GeoDegrees etrs89) const {
  return Apply(etrs89, false);
}

}  // namespace vermatik
