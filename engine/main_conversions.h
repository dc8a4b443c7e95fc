#pragma once

// The four conversions of the main window, as plain functions: in, the numbers and switches the
// fields hold (kilometres where the fields show kilometres); out, the position in every form on
// the Bessel datum, ready for the CoordinateState, or the typed value that is out of range.
//
// Every conversion also gives the position on ETRS89 in UTM for the frame "ETRS89 / UTM",
// through the settings' GpsShift: the seven parameters, or the BeTA2007 grid (or the NTv2 file
// GpsGrid names), outside which a conversion is refused (kOutsideGrid). A position known on ETRS89
// (GPS input, typed UTM) is shown as it is; a Bessel one is shifted as vermatik-convert shifts it,
// so that the frame and `vermatik-convert -f geo -t utm` (or -f gk, -f xyz) agree: geographic and
// grid input with the height taken as the user's own on both sides, cartesian input in three
// dimensions.
//
// Ranges: a latitude within -90..90 degrees, a longitude within -360..360, a height within
// -1000 km..+10000 km (where the cartesian round trip holds), a Rechtswert within
// -121000..121000 km (the strips a longitude of that range gives), a Hochwert within the quarter
// meridian, cartesian values within -20000..20000 km and a cartesian point within the height
// range. Values in metres typed into kilometre fields fall outside. No field ever has to show a
// value that is not finite: a result that is not finite is refused as well.

#include <string>
#include <string_view>

#include "engine/conversion_error.h"
#include "geodesy/cartesian.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/gauss_krueger.h"
#include "geodesy/position.h"
#include "geodesy/utm.h"
#include "state/coordinate_state.h"

namespace vermatik {

struct CoordinateState;

// Every form of one position, as the CoordinateState holds it: degrees, metres.
struct ConvertedPosition {
  // On the Bessel datum: Breite, Laenge and Hoehe; X, Y and Z; Rechtswert and Hochwert.
  GeoDegrees geo;
  Cartesian xyz;
  GaussKrueger grid;
  // On ETRS89: UTM and degrees, the longitude within one turn; the frame shows no height, so
  // etrs89's is 0.
  UtmCoordinates utm;
  GeoDegrees etrs89;
};

struct Conversion {
  ConversionError error = ConversionError::kNone;
  ConvertedPosition position;  // only when error is kNone
};

// The three fields of an angle in degrees, minutes and seconds; Degrees (LatitudeDegrees or
// LongitudeDegrees) says which angle they hold, so that one's fields cannot go for the other's,
// and, as with Angle, bare numbers do not become either without the type's name.
template <class Degrees>
struct DmsInput {
  double grad = 0.0;
  double minuten = 0.0;
  double sekunden = 0.0;
  constexpr DmsInput() = default;
  constexpr explicit DmsInput(double g, double m, double s) : grad(g), minuten(m), sekunden(s) {}
};

using LatitudeDms = DmsInput<LatitudeDegrees>;
using LongitudeDms = DmsInput<LongitudeDegrees>;

// A typed geographic position in degrees, minutes and seconds, latitude first as in GeoDegrees.
struct GeoDms {
  LatitudeDms lat;
  LongitudeDms lon;
  double height = 0.0;  // the height field's number
};

// The switches that act on a typed geographic position.
struct GeographicSwitches {
  bool west = false;             // "&West": the longitude is negated
  bool sued = false;             // "&Süd": the latitude is negated
  bool gps = false;              // the position is on the GPS datum
  bool nachbarstreifen = false;  // Gauss-Krueger values in the neighbouring strip
  GpsShiftMethod gpsShift = GpsShiftMethod::kHelmert;  // the settings' GpsShift
};

struct UtmZoneField;

// The axes the conversions compute on.
Ellipsoid BesselOf(const CoordinateState& state);

// The degrees carry the sign; minutes and seconds enter with their own signs, as typed:
// (|grad| + minuten / 60 + sekunden / 3600), negative when grad is.
LatitudeDegrees DmsToDegrees(LatitudeDms angle);
LongitudeDegrees DmsToDegrees(LongitudeDms angle);

// Geographic input as typed (before the switches "&West" and "&Süd"; the height is the height
// field's number), then the GPS shift when switched on, the cartesian coordinates and the
// projection.
Conversion ConvertDms(GeoDms typed, GeographicSwitches switches, Ellipsoid bessel);
Conversion ConvertDecimal(GeoDegrees typed, GeographicSwitches switches, Ellipsoid bessel);
// Grid input in km, always on the Bessel datum; Rechtswert and Hochwert stay as typed.
Conversion ConvertGaussKrueger(double rechtswertKm, double hochwertKm, double hoehe,
                               Ellipsoid bessel,
                               GpsShiftMethod gpsShift = GpsShiftMethod::kHelmert);
// UTM input in metres, always on ETRS89 (ReadUtm says what it takes); the frame keeps the zone
// and values typed. As with grid input the height is the user's own and stays as typed, and
// the GPS switches play no part; the Gauss-Krueger values are projected, in the neighbouring
// strip when nachbarstreifen.
Conversion ConvertUtm(const UtmZoneField& zone, double ostwert, double nordwert, double hoehe,
                      bool nachbarstreifen, Ellipsoid bessel,
                      GpsShiftMethod gpsShift = GpsShiftMethod::kHelmert);
// Cartesian input in km, shifted when gps; the height comes out of the conversion.
// With gpsShift kBeta2007 a GPS point goes through the grid on its WGS84 geographic position.
// A GPS point outside the grid, as any position outside it, is refused.
Conversion ConvertCartesian(double xKm, double yKm, double zKm, bool gps, bool nachbarstreifen,
                            Ellipsoid bessel, GpsShiftMethod gpsShift = GpsShiftMethod::kHelmert);

// Writes a completed conversion into the state and sets Gueltig.
void StoreConversion(const ConvertedPosition& position, CoordinateState& state);

// The error box's text for a refusal, in code page 1252; empty for kNone and for the
// converter's own kinds, which carry their reason. gridFile is the settings' GpsGrid: the two
// grid boxes name that file (its control characters escaped), or without one BeTA2007.
std::string ConversionErrorText(ConversionError error, Ellipsoid bessel,
                                std::string_view gridFile = {});

}  // namespace vermatik
