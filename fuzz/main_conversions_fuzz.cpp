// The main window's five conversions over any typed numbers (and zone texts), switches and axes:
// each either refuses, or gives a position whose every form is finite and whose fields show numbers
// only (no "NaN", no "Inf"), and the state it leaves is the one the view shows.

#include <cmath>
#include <string>

#include "engine/etrs89_utm.h"
#include "engine/main_conversions.h"
#include "engine/main_view.h"
#include "fuzz/fuzz_support.h"
#include "state/coordinate_state.h"

namespace {

using namespace vermatik;

// Searching for single letters catches "NaN" and "Inf" in any case or cut short. An "E" is not in
// the set, so an exponent would pass.
bool ShowsANumber(const std::string& text) {
  return !text.empty() && text.find_first_of("aAIiNn") == std::string::npos;
}

// A refusal only has to come with a message for the user. A success is followed through the stored
// state to the texts of the view, so a bad value is caught at either stage.
void Check(const Conversion& conversion, Ellipsoid axes) {
  if (conversion.error != ConversionError::kNone) {
    FUZZ_CHECK(!ConversionErrorText(conversion.error, axes).empty());
    return;
  }
  // A fresh state for each conversion keeps values of an earlier one from hiding a field that was
  // not stored.
  CoordinateState state;
  StoreConversion(conversion.position, state);
  for (const double v : {state.Laenge, state.Breite, state.Hoehe, state.X, state.Y, state.Z,
                         state.Rechtswert, state.Hochwert, state.Ostwert, state.Nordwert,
                         state.Etrs89.lat.value, state.Etrs89.lon.value}) {
    FUZZ_CHECK(std::isfinite(v));
  }
  // The typed latitude may go beyond 90, so such input must be refused or brought back within the
  // poles.
  FUZZ_CHECK(std::fabs(state.Breite) <= 90.0);
  const MainView view = ViewOf(state);
  for (const std::string* text :
       {&view.laengeGrad, &view.laengeMinuten, &view.laengeSekunden, &view.laengeDezimal,
        &view.breiteGrad, &view.breiteMinuten, &view.breiteSekunden, &view.breiteDezimal,
        &view.rechtswert, &view.hochwert, &view.x, &view.y, &view.z, &view.hoehe, &view.frameZone,
        &view.ostwert, &view.nordwert}) {
    FUZZ_CHECK(ShowsANumber(*text));
  }
  FUZZ_CHECK(state.UtmZone >= 1 && state.UtmZone <= 60);
}

Ellipsoid Axes(fuzz::FuzzInput& input) {
  switch (input.Byte() % 4) {
    case 0:
      return BesselEllipsoid;
    case 1:
      return Ellipsoid{};  // cleared settings: Bessel
    case 2:
      // Braces evaluate their items from left to right, so the first number read is always the
      // first axis. Most draws stay within 1e7 either way, zero and negative axes included.
      return Ellipsoid{input.Number(1e7), input.Number(1e7)};
    default: {
      const double a = input.Double();
      return Ellipsoid{a, input.Double()};
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const double a = input.Number(400.0);
  const double b = input.Number(100.0);
  const double c = input.Number(2e7);
  const double d = input.Number(60.0);
  const GeographicSwitches switches{input.Bool(), input.Bool(), input.Bool(), input.Bool()};
  const Ellipsoid axes = Axes(input);

  // The same few numbers fill different slots, so minutes and seconds also get negative values and
  // values above 60.
  Check(ConvertDms({LatitudeDms(b, d, a), LongitudeDms(a, d, b), c}, switches, axes), axes);
  Check(ConvertDecimal({LatitudeDegrees(b), LongitudeDegrees(a), c}, switches, axes), axes);
  // Two calls try different scales: c = 2e7 gives 200000 and 20000 here, while a = 400 and b = 100
  // give 40000 and 10000 in the next.
  Check(ConvertGaussKrueger(c / 100.0, c / 1000.0, b, axes), axes);
  Check(ConvertGaussKrueger(a * 100.0, b * 100.0, d, axes), axes);
  Check(ConvertCartesian(c / 1000.0, a * 10.0, b * 60.0, switches.gps, switches.nachbarstreifen,
                         axes),
        axes);
  // The zone text is read last, so its varying length cannot shift the bytes behind the numbers,
  // switches and axes.
  const std::string zone = input.Text(6);
  Check(ConvertUtm(ReadUtmZoneField(zone), c / 10.0, c, b, switches.nachbarstreifen, axes), axes);
  return 0;
}
