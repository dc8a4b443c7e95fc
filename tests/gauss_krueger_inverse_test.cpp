// The inverse projection beside an exact one (PROJ's transverse Mercator, Poder/Engsager) and
// beside the program's historic series, as the main window shows the results.

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/main_view.h"
#include "geodesy/gauss_krueger.h"
#include "state/coordinate_state.h"

namespace vermatik {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

// PROJ's exact transverse Mercator on the same axes, scale 1, for one central meridian; the
// false easting carries the strip number as the Rechtswert does.
class ExactTransverseMercator {
 public:
  explicit ExactTransverseMercator(int strip)
      : context_(proj_context_create()),
        projection_(proj_create(
            context_, ("+proj=tmerc +lat_0=0 +k=1 +y_0=0 +a=6377397.155 +b=6356078.96325 "
                       "+units=m +lon_0=" +
                       std::to_string(3 * strip) + " +x_0=" + std::to_string(strip) + "500000")
                          .c_str())) {}
  ~ExactTransverseMercator() {
    proj_destroy(projection_);
    proj_context_destroy(context_);
  }
  ExactTransverseMercator(const ExactTransverseMercator&) = delete;
  ExactTransverseMercator& operator=(const ExactTransverseMercator&) = delete;

  bool ok() const { return projection_ != nullptr; }
  GaussKrueger Forward(double latDeg, double lonDeg) const {
    const PJ_COORD xy =
        proj_trans(projection_, PJ_FWD, proj_coord(lonDeg * kDegree, latDeg * kDegree, 0, 0));
    return {xy.xy.x, xy.xy.y};
  }
  GeoDegrees Inverse(double rechtswert, double hochwert) const {
    const PJ_COORD lp = proj_trans(projection_, PJ_INV, proj_coord(rechtswert, hochwert, 0, 0));
    return {LatitudeDegrees(lp.lp.phi / kDegree), LongitudeDegrees(lp.lp.lam / kDegree)};
  }

 private:
  PJ_CONTEXT* context_;
  PJ* projection_;
};

// Metres on the ground between two positions a few millimetres apart.
double GroundDistance(GeoDegrees a, GeoDegrees b) {
  constexpr double kRadius = 6371000.0;
  const double north = (a.lat.value - b.lat.value) * kDegree * kRadius;
  const double east = (a.lon.value - b.lon.value) * kDegree * kRadius *
                      std::cos(a.lat.value * kDegree);
  return std::hypot(north, east);
}

TEST(GaussKruegerToGeo, WithinATenthOfAMillimetreOfTheExactInverse) {
  // Grid values from the exact forward projection, up to 1.5 degrees either side of the
  // central meridians 6, 9, 12 and 15 E (strip edges included), from the equator to 80 N and
  // across Germany; ours must give back the position the exact projection started from.
  for (int strip = 2; strip <= 5; ++strip) {
    const ExactTransverseMercator exact(strip);
    ASSERT_TRUE(exact.ok());
    for (double lat = 0.0; lat <= 80.0; lat += lat < 46.0 || lat > 56.0 ? 5.0 : 0.25) {
      for (double offset = -1.5; offset <= 1.5; offset += 0.125) {
        const GeoDegrees start{LatitudeDegrees(lat), LongitudeDegrees(3.0 * strip + offset)};
        const GaussKrueger grid = exact.Forward(start.lat.value, start.lon.value);
        const GeoDegrees back = GaussKruegerToGeo(grid.Rechtswert, grid.Hochwert, BesselEllipsoid);
        ASSERT_LT(GroundDistance(back, start), 1e-4) << lat << ", " << start.lon.value;
      }
    }
  }
}

// The historic method the windows showed until now: the footpoint by fixed-point iteration
// on a meridian arc in e^2 to e^8 with the rectifying radius from a series to e^6, then the
// latitude to y^4 and the longitude to y^3.
GeoDegrees HistoricInverse(double rechtswert, double hochwert) {
  const double a = BesselEllipsoid.a;
  const double b = BesselEllipsoid.b;
  const double e2 = 1.0 - (b / a) * (b / a);
  const double alpha = a * (1.0 - e2 / 4.0 - 3.0 * e2 * e2 / 64.0 - 5.0 * e2 * e2 * e2 / 256.0);
  const double m = b * b / a;
  const double b1 = m * (0.375 * e2 + 0.46875 * e2 * e2 + 0.5126953125 * std::pow(e2, 3) +
                         0.538330078125 * std::pow(e2, 4));
  const double c1 = m * (0.05859375 * e2 * e2 + 0.1025390625 * std::pow(e2, 3) +
                         0.13458251953125 * std::pow(e2, 4));
  const double d1 = m * (0.011393229166666666 * std::pow(e2, 3) + 0.025634765625 * std::pow(e2, 4));
  const double e1 = m * 0.00240325927734375 * std::pow(e2, 4);
  double phi = hochwert / alpha;
  for (int pass = 0; pass < 50; ++pass) {
    const double old = phi;
    phi = (hochwert + b1 * std::sin(2 * old) - c1 * std::sin(4 * old) + d1 * std::sin(6 * old) -
           e1 * std::sin(8 * old)) /
          alpha;
    if (std::fabs(phi - old) <= 1e-11) break;
  }
  const double t = std::tan(phi);
  const double v2 = 1.0 + e2 / (1.0 - e2) * std::cos(phi) * std::cos(phi);
  const double n = a * a / b / std::sqrt(v2);
  const double k = std::floor(rechtswert / 1e6);
  const double y = rechtswert - 1e6 * k - 5e5;
  const double lat = phi - t * v2 / (2 * n * n) * y * y +
                     t * v2 * (5 + 3 * t * t) / (24 * std::pow(n, 4)) * std::pow(y, 4);
  const double lon = y / (n * std::cos(phi)) -
                     (v2 + 2 * t * t) / (6 * std::pow(n, 3) * std::cos(phi)) * std::pow(y, 3);
  return {LatitudeDegrees(lat * 180.0 / kPi), LongitudeDegrees(lon * 180.0 / kPi + 3.0 * k)};
}

// The eight angle fields of the main window for a position.
std::string AngleTexts(GeoDegrees geo) {
  CoordinateState state;
  state.Breite = geo.lat.value;
  state.Laenge = geo.lon.value;
  state.Gueltig = true;
  const MainView view = ViewOf(state);
  return view.breiteGrad + " " + view.breiteMinuten + " " + view.breiteSekunden + " " +
         view.breiteDezimal + " | " + view.laengeGrad + " " + view.laengeMinuten + " " +
         view.laengeSekunden + " " + view.laengeDezimal;
}

TEST(GaussKruegerToGeo, WindowShowsTheExactDigitsNearlyAlwaysAsBefore) {
  // Grid values as the window takes them, every 5 km across Germany, strips 2 to 5 out to
  // 105 km either side of the central meridian. The window shows the exact inverse's digits
  // everywhere. The historic series was off by up to 1e-8 degrees in latitude and 2e-7 in
  // longitude (growing with y^5, 1e-7 at 100 km): the digits differ from the old ones only
  // where that error carried a value across a rounding step of 0.00001 degrees or 0.1", at a
  // few points in a thousand, away from the central meridian.
  int points = 0;
  int changed = 0;
  for (int strip = 2; strip <= 5; ++strip) {
    const ExactTransverseMercator exact(strip);
    ASSERT_TRUE(exact.ok());
    for (double hoch = 5230.0; hoch <= 6110.0; hoch += 5.0) {
      for (double east = -105.0; east <= 105.0; east += 5.0) {
        const double rechts = (strip * 1000.0 + 500.0 + east) * 1000.0;
        const double h = hoch * 1000.0;
        SCOPED_TRACE(testing::Message() << rechts << " " << h);
        const GeoDegrees now = GaussKruegerToGeo(rechts, h, BesselEllipsoid);
        const std::string shown = AngleTexts(now);
        ASSERT_EQ(shown, AngleTexts(exact.Inverse(rechts, h)));
        ++points;
        const GeoDegrees before = HistoricInverse(rechts, h);
        if (shown == AngleTexts(before)) continue;
        ++changed;
        ASSERT_LE(std::fabs(now.lat.value - before.lat.value), 1e-8);
        ASSERT_LE(std::fabs(now.lon.value - before.lon.value), 2e-7);
        ASSERT_GT(std::fabs(east), 40.0);
      }
    }
  }
  EXPECT_LT(changed * 100, points);
}

}  // namespace
}  // namespace vermatik
