/*
 * Runs typed coordinates through the conversions behind the main window and compares the results
 * with reference values. A conversion yields an error together with one position in geographic,
 * cartesian and grid form; grid and cartesian coordinates are typed in km but held in metres. UTM
 * input takes two steps: the zone field is read first, and its result goes into ReadUtm with the
 * two coordinates. StoreConversion copies a position into the CoordinateState and sets Gueltig,
 * and ViewOf turns that state into the window's texts and switch marks.
 */
#include "engine/main_conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/etrs89_utm.h"
#include "engine/gps_chain.h"
#include "engine/main_view.h"
#include "geodesy/angles.h"
#include "geodesy/cartesian.h"
#include "geodesy/datum_shift.h"
#include "geodesy/gauss_krueger.h"
#include "state/coordinate_state.h"
#include "tests/support/positions.h"

namespace vermatik {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr GeographicSwitches kPlain{};

// When the degrees are below zero, minutes and seconds are taken off instead of added: -7 and 30
// give -(7 + 0.5) = -7.5. Minutes keep a sign of their own, so -1 and -30 give -(1 - 0.5) = -0.5.
// Minus zero does not compare below zero and yields 0.5; a test of the sign bit would give -0.5.
TEST(DmsToDegrees, TheDegreesCarryTheSign) {
  struct Case {
    LongitudeDms angle;
    double degrees;
  };
  using D = LongitudeDms;
  const Case cases[] = {
      {D(0.0, 30.0, 0.0), 0.5},  {D(-7.0, 30.0, 0.0), -7.5}, {D(7.0, -30.0, 0.0), 6.5},
      {D(7.0, 0.0, 36.0), 7.01}, {D(-0.0, 30.0, 0.0), 0.5},  {D(-1.0, -30.0, 0.0), -0.5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DmsToDegrees(c.angle).value, c.degrees, 1e-12)
        << c.angle.grad << " " << c.angle.minuten;
  }
}

TEST(ConvertGeographic, SwitchesNegateWhatWasTyped) {
  // The four switches are, in order, west, south, GPS input and neighbouring strip. Negation is
  // exact in floating point, so the results are compared without a tolerance.
  const Conversion west =
      ConvertDecimal(LatLonDegrees(33.0, -7.5), {true, true, false, false}, BesselEllipsoid);
  ASSERT_EQ(west.error, ConversionError::kNone);
  EXPECT_EQ(west.position.geo.lon.value, 7.5);
  EXPECT_EQ(west.position.geo.lat.value, -33.0);
  const Conversion dms =
      ConvertDms({LatitudeDms(50.0, 0.0, 0.0), LongitudeDms(-7.0, 30.0, 0.0), 0.0},
                 {true, false, false, false}, BesselEllipsoid);
  EXPECT_EQ(dms.position.geo.lon.value, 7.5);
}

// GPS input goes through the seven parameters onto Bessel's axes and is projected there. The
// values are PROJ's, one cct pipeline: +proj=cart +a=6378137 +b=6356752.31425, the helmert
// step of geodesy/datum_shift.h (+x=-585.7 +y=-87 +z=-409.2 +rx=-0.524 +ry=-0.155 +rz=2.822
// +s=-8.78 +convention=position_vector), +inv +proj=cart +a=6377397.155 +b=6356078.96325, and
// for the grid +proj=tmerc on those axes with +k=1 +lon_0=6 +x_0=2500000.
TEST(ConvertGeographic, GpsInputTakesTheSevenParametersOntoBessel) {
  // The resulting position lies wholly on Bessel's axes: its X is about 632 m below the
  // 4077244.695 m that the same place has on WGS84, so an X left unshifted would be caught.
  const Conversion c =
      ConvertDecimal(LatLonDegrees(50.0, 7.0), {false, false, true, false}, BesselEllipsoid);
  ASSERT_EQ(c.error, ConversionError::kNone);
  const BesselPosition chain =
      GpsToBesselGeographic({LatitudeDegrees(50.0), LongitudeDegrees(7.0), 0.0}, BesselEllipsoid);
  // 1e-11 degrees of latitude is roughly a micrometre on the ground, so the angle rows are as
  // strict as the 1e-6 m rows. ConvertDecimal and the chain are held to the same numbers, so
  // neither can drift from the other unnoticed.
  const struct {
    const char* what;
    double got;
    double want;
    double tolerance;
  } cases[] = {
      {"X", c.position.xyz.x, 4076612.693637073, 1e-6},
      {"Y", c.position.xyz.y, 500599.439658807, 1e-6},
      {"Z", c.position.xyz.z, 4862338.934505613, 1e-6},
      {"Breite", c.position.geo.lat.value, 50.001149676918, 1e-11},
      {"Laenge", c.position.geo.lon.value, 7.000752392275, 1e-11},
      {"Hoehe", c.position.geo.height, -48.956495043822, 1e-6},
      // The series within 0.1 mm of the exact projection a degree from the central meridian.
      {"Rechtswert", c.position.grid.Rechtswert, 2571738.611001, 1e-4},
      {"Hochwert", c.position.grid.Hochwert, 5540887.369269, 1e-4},
      // The same chain as the batch run and vermatik-convert take it.
      {"chain Laenge", chain.geo.lon.value, 7.000752392275, 1e-11},
      {"chain Breite", chain.geo.lat.value, 50.001149676918, 1e-11},
      {"chain Hoehe", chain.geo.height, -48.956495043822, 1e-6},
      {"chain Z", chain.xyz.z, 4862338.934505613, 1e-6},
      {"projected chain", ProjectDegrees(chain.geo, BesselEllipsoid, false).Hochwert,
       5540887.369269, 1e-4},
  };
  for (const auto& v : cases) EXPECT_NEAR(v.got, v.want, v.tolerance) << v.what;
}

// 50 N 7 E in strip 2 to the millimetre (PROJ's inverse tmerc on Bessel's axes with +k=1
// +lon_0=6 +x_0=2500000 gives it back to 1e-8 degrees).
TEST(ConvertGaussKrueger, KeepsTheTypedGridValues) {
  // The exact match would hardly hold if the grid values were projected again from the computed
  // latitude and longitude. The Rechtswert is strip 2's 2500000 plus 71686.387 m east of the
  // meridian at 6 degrees.
  const Conversion c = ConvertGaussKrueger(2571.686387, 5540.758788, 100.0, BesselEllipsoid);
  ASSERT_EQ(c.error, ConversionError::kNone);
  EXPECT_EQ(c.position.grid.Rechtswert, 2571686.387);
  EXPECT_EQ(c.position.grid.Hochwert, 5540758.788);
  EXPECT_NEAR(c.position.geo.lat.value, 50.0, 1e-7);
  EXPECT_NEAR(c.position.geo.lon.value, 7.0, 2e-7);
  EXPECT_EQ(c.position.geo.height, 100.0);
}

// 50 N 7 E on Bessel's axes and on WGS84 (PROJ's cart on each, to the millimetre); the GPS one
// shifted as in the pipeline above.
TEST(ConvertCartesian, ProjectsTheRadiansAndShiftsGpsInput) {
  const Conversion plain =
      ConvertCartesian(4076.747720, 500.561679, 4862.294250, false, false, BesselEllipsoid);
  ASSERT_EQ(plain.error, ConversionError::kNone);
  EXPECT_NEAR(plain.position.geo.lat.value, 50.0, 1e-7);
  EXPECT_NEAR(plain.position.geo.lon.value, 7.0, 1e-7);
  EXPECT_NEAR(plain.position.grid.Rechtswert, 2571686.387, 1e-3);
  const Conversion gps =
      ConvertCartesian(4077.244695, 500.622700, 4862.789038, true, false, BesselEllipsoid);
  EXPECT_NEAR(gps.position.geo.lat.value, 50.0011497, 1e-7);
  EXPECT_NEAR(gps.position.geo.height, -48.956, 1e-3);
  const Conversion east =
      ConvertCartesian(4076.747720, 500.561679, 4862.294250, false, true, BesselEllipsoid);
  EXPECT_NEAR(east.position.grid.Rechtswert / 1e6, 3.0, 0.5);  // the strip east of 7 degrees
}

struct RangeCase {
  const char* what;
  Conversion conversion;
  ConversionError error;
};

TEST(ConversionRanges, EachConversionRefusesWhatItCannotServe) {
  const Ellipsoid b = BesselEllipsoid;
  // Ordering comparisons with NaN are false, so a range check has to ask whether a value is
  // inside. Asking whether it is below the lower or above the upper limit would let NaN through.
  const double nan = std::nan("");
  const GeographicSwitches gps{false, false, true, false};
  // With both grid values in metres the Rechtswert is the one reported; the Hochwert follows once
  // the Rechtswert fits. The centre of the earth has coordinates within 20000 km but lies over
  // 6300 km below the ellipsoid, beyond the 1000 km allowed. X and Y of 20000 km give a distance
  // of 28284 km, about 21900 km above it, beyond 10000 km. 89 degrees 61 minutes make 90.017, past
  // the pole.
  const RangeCase cases[] = {
      {"metres typed as km", ConvertGaussKrueger(3477276.0, 5552701.0, 0.0, b),
       ConversionError::kRechtswert},
      {"Hochwert in metres", ConvertGaussKrueger(3477.276, 5552701.0, 0.0, b),
       ConversionError::kHochwert},
      {"Hochwert past the pole", ConvertGaussKrueger(3500.0, -10001.0, 0.0, b),
       ConversionError::kHochwert},
      {"Rechtswert NaN", ConvertGaussKrueger(nan, 5000.0, 0.0, b), ConversionError::kRechtswert},
      {"grid height", ConvertGaussKrueger(3500.0, 5000.0, -1e6 - 1.0, b), ConversionError::kHoehe},
      {"latitude 95", ConvertDecimal(LatLonDegrees(95.0, 7.0), kPlain, b),
       ConversionError::kBreite},
      {"latitude -90.000001", ConvertDecimal(LatLonDegrees(-90.000001, 7.0), gps, b),
       ConversionError::kBreite},
      {"longitude 360.5", ConvertDecimal(LatLonDegrees(50.0, 360.5), kPlain, b),
       ConversionError::kLaenge},
      {"longitude inf", ConvertDecimal(LatLonDegrees(50.0, -kInf), kPlain, b),
       ConversionError::kLaenge},
      {"latitude NaN",
       ConvertDms({LatitudeDms(nan, 0.0, 0.0), LongitudeDms(7.0, 0.0, 0.0), 0.0}, kPlain, b),
       ConversionError::kBreite},
      {"minutes past the pole",
       ConvertDms({LatitudeDms(89.0, 61.0, 0.0), LongitudeDms(7.0, 0.0, 0.0), 0.0}, kPlain, b),
       ConversionError::kBreite},
      {"height 1e7 + 1", ConvertDecimal(LatLonDegrees(50.0, 7.0, 1e7 + 1.0), gps, b),
       ConversionError::kHoehe},
      {"height NaN", ConvertDecimal(LatLonDegrees(50.0, 7.0, nan), kPlain, b),
       ConversionError::kHoehe},
      {"X in metres", ConvertCartesian(4076747.0, 500.0, 4862.0, false, false, b),
       ConversionError::kX},
      {"Y inf", ConvertCartesian(4076.0, kInf, 4862.0, false, false, b), ConversionError::kY},
      {"Z NaN", ConvertCartesian(4076.0, 500.0, nan, true, false, b), ConversionError::kZ},
      {"centre of the earth", ConvertCartesian(0.0, 0.0, 0.0, false, false, b),
       ConversionError::kPointHeight},
      {"far out", ConvertCartesian(20000.0, 20000.0, 0.0, false, false, b),
       ConversionError::kPointHeight},
      {"axes b > a", ConvertDecimal(LatLonDegrees(50.0, 7.0), kPlain, {6000000.0, 6100000.0}),
       ConversionError::kEllipsoid},
      {"axes NaN", ConvertCartesian(4076.0, 500.0, 4862.0, false, false, {nan, 6e6}),
       ConversionError::kEllipsoid},
  };
  for (const RangeCase& c : cases) {
    EXPECT_EQ(c.conversion.error, c.error) << c.what;
  }
}

// The limits belong to the permitted ranges, with GPS and the neighbouring strip on or off. The
// shift of GPS input can carry a height slightly past a limit, yet such a conversion must still
// succeed.
TEST(ConversionRanges, TheEdgesConvertToFiniteValues) {
  const Ellipsoid b = BesselEllipsoid;
  for (const bool gps : {false, true}) {
    for (const bool neighbour : {false, true}) {
      const GeographicSwitches switches{false, false, gps, neighbour};
      for (const double laenge : {-360.0, -180.0, 0.0, 180.0, 360.0}) {
        for (const double breite : {-90.0, 0.0, 90.0}) {
          for (const double hoehe : {-1e6, 0.0, 1e7}) {
            const Conversion c = ConvertDecimal(LatLonDegrees(breite, laenge, hoehe), switches, b);
            EXPECT_EQ(c.error, ConversionError::kNone)
                << laenge << " " << breite << " " << hoehe << " " << gps << neighbour;
          }
        }
      }
    }
  }
  // Zero axes stand for Bessel.
  EXPECT_EQ(ConvertGaussKrueger(121000.0, 0.0, 0.0, {0.0, 0.0}).error, ConversionError::kNone);
  EXPECT_EQ(ConvertGaussKrueger(-121000.0, 5000.0, 0.0, b).error, ConversionError::kNone);
  // X is Bessel's half axis a in km, a point on the equator. Read as GPS it lies 6378.137 -
  // 6377.397 = 0.740 km under the WGS84 ellipsoid, well within the 1000 km allowed.
  EXPECT_EQ(ConvertCartesian(6377.397155, 0.0, 0.0, true, true, b).error, ConversionError::kNone);
}

TEST(ConversionRanges, TextsNameTheRangeOrTheUnit) {
  const std::string hochwert = ConversionErrorText(ConversionError::kHochwert, BesselEllipsoid);
  EXPECT_NE(hochwert.find("in km eingeben"), std::string::npos);
  EXPECT_NE(hochwert.find("-10000.856 und 10000.856 km"), std::string::npos) << hochwert;
  EXPECT_NE(ConversionErrorText(ConversionError::kBreite, BesselEllipsoid).find("-90 und 90 Grad"),
            std::string::npos);
  EXPECT_EQ(ConversionErrorText(ConversionError::kNone, BesselEllipsoid), "");
  for (const ConversionError e : {ConversionError::kX, ConversionError::kY, ConversionError::kZ}) {
    EXPECT_NE(ConversionErrorText(e, BesselEllipsoid).find("in km eingeben"), std::string::npos);
  }
}

// Every box's whole text, in code page 1252 with the boxes' line ends, as the window shows it.
TEST(ConversionRanges, EveryTextInFull) {
  const Ellipsoid wgs84 = Wgs84Ellipsoid;
  // The Hochwert limit is worked out from the axes: zero axes give Bessel's 10000.856, and WGS84's
  // arc of 10001.9657 km shows as 10001.966. The octal escapes before b and e are needed, as a hex
  // escape reads on through hex digits and would take the letter into the character code.
  const struct {
    ConversionError error;
    Ellipsoid axes;
    std::string text;
  } cases[] = {
      {ConversionError::kLaenge, BesselEllipsoid,
       "Die L\xE4nge mu\xDF zwischen\n\r-360 und 360 Grad liegen!"},
      {ConversionError::kBreite, BesselEllipsoid,
       "Die Breite mu\xDF zwischen\n\r-90 und 90 Grad liegen!"},
      {ConversionError::kHoehe, BesselEllipsoid,
       "Die H\xF6he mu\xDF zwischen\n\r-1000000 und 10000000 m liegen!"},
      {ConversionError::kRechtswert, BesselEllipsoid,
       "Gauss-Kr\xFCger-Koordinaten bitte in km eingeben!\n\r"
       "Der Rechtswert mu\xDF zwischen -121000 und 121000 km liegen."},
      {ConversionError::kHochwert, BesselEllipsoid,
       "Gauss-Kr\xFCger-Koordinaten bitte in km eingeben!\n\r"
       "Der Hochwert mu\xDF zwischen -10000.856 und 10000.856 km liegen."},
      {ConversionError::kHochwert,
       {0.0, 0.0},
       "Gauss-Kr\xFCger-Koordinaten bitte in km eingeben!\n\r"
       "Der Hochwert mu\xDF zwischen -10000.856 und 10000.856 km liegen."},
      {ConversionError::kHochwert, wgs84,
       "Gauss-Kr\xFCger-Koordinaten bitte in km eingeben!\n\r"
       "Der Hochwert mu\xDF zwischen -10001.966 und 10001.966 km liegen."},
      {ConversionError::kX, BesselEllipsoid,
       "Kartesische Koordinaten bitte in km eingeben!\n\r"
       "X, Y und Z m\xFCssen zwischen -20000 und 20000 km liegen."},
      {ConversionError::kPointHeight, BesselEllipsoid,
       "Der Punkt mu\xDF zwischen 1000 km unter und\n\r10000 km \374ber dem Ellipsoid liegen!"},
      {ConversionError::kEllipsoid, BesselEllipsoid,
       "Die Achsen in km eingeben, zwischen 1000 und 100000 km;\n\r"
       "b darf nicht gr\xF6\337er als a sein!"},
      // With the switch "BeTA2007" on and no grid file to be had.
      {ConversionError::kNoGrid, BesselEllipsoid,
       "Das BeTA2007-Gitter (BETA2007.gsb aus dem Paket proj-data)\n\r"
       "ist nicht zu finden oder nicht zu lesen!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConversionErrorText(c.error, c.axes), c.text) << static_cast<int>(c.error);
  }
}

// The quarter meridians of the range check: the exact meridian arc a E(e), E the complete
// elliptic integral of the second kind, computed to 30 digits with mpmath's ellipe; PROJ's
// exact tmerc (+k=1) on the same axes gives the same Hochwert at the pole to 1 micrometre.
TEST(ConversionRanges, HochwertUpToTheQuarterMeridian) {
  const struct {
    Ellipsoid axes;
    double quarterKm;
  } cases[] = {
      {BesselEllipsoid, 10000.8557647713774},
      {Wgs84Ellipsoid, 10001.9657293165},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axes.a);
    for (const double sign : {1.0, -1.0}) {
      // 1e-9 km is one micrometre, so the limit is pinned from both sides; a double near 10000
      // resolves about 2e-12. A limit rounded as in the message, 10000.856, would let the outer
      // value through.
      const double inside = sign * (c.quarterKm - 1e-9);
      const double outside = sign * (c.quarterKm + 1e-9);
      // 3500 km is the central meridian of strip 3, where the Hochwert is the plain meridian arc,
      // so the quarter meridian leads to the pole itself and the latitude must be 90 or -90.
      const Conversion pole = ConvertGaussKrueger(3500.0, inside, 0.0, c.axes);
      ASSERT_EQ(pole.error, ConversionError::kNone);
      EXPECT_NEAR(pole.position.geo.lat.value, sign * 90.0, 1e-7);
      EXPECT_EQ(ConvertGaussKrueger(3500.0, outside, 0.0, c.axes).error,
                ConversionError::kHochwert);
    }
  }
}

// One letter may follow the number, with a blank between. N and small s name the hemisphere and
// leave the band empty, while u becomes band U. Band H lies south of the equator and so sets south
// by itself. UTM has no band I. In 3 2 a digit stands where the letter belongs, and the row of
// nines must not overflow the zone number.
TEST(UtmZoneField, ReadsZoneHemisphereAndBand) {
  const struct {
    const char* text;
    ConversionError error;
    int zone;
    bool south;
    char band;
  } kCases[] = {
      {"1", ConversionError::kNone, 1, false, '\0'},
      {"60", ConversionError::kNone, 60, false, '\0'},
      {"32U", ConversionError::kNone, 32, false, 'U'},
      {"32 u", ConversionError::kNone, 32, false, 'U'},
      {"32N", ConversionError::kNone, 32, false, '\0'},  // the north, not band N
      {"34s", ConversionError::kNone, 34, true, '\0'},
      {"34 s", ConversionError::kNone, 34, true, '\0'},
      {"34H", ConversionError::kNone, 34, true, 'H'},
      {"0", ConversionError::kZone, 0, false, '\0'},
      {"61", ConversionError::kZone, 0, false, '\0'},
      {"032", ConversionError::kZone, 0, false, '\0'},
      {"32S", ConversionError::kZone, 32, false, '\0'},  // band S or the south
      {"32I", ConversionError::kZone, 32, false, '\0'},
      {"32UU", ConversionError::kZone, 32, false, '\0'},
      {"U32", ConversionError::kZone, 0, false, '\0'},
      {"3 2", ConversionError::kZone, 3, false, '\0'},
      {"99999999999999999999", ConversionError::kZone, 0, false, '\0'},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const UtmZoneField field = ReadUtmZoneField(c.text);
    EXPECT_TRUE(field.given);
    EXPECT_EQ(field.error, c.error);
    // A refused text promises nothing about the other members, so zone, south and band of those
    // rows are not compared.
    if (c.error != ConversionError::kNone) continue;
    EXPECT_EQ(field.zone, c.zone);
    EXPECT_EQ(field.south, c.south);
    EXPECT_EQ(field.band, c.band);
  }
  // Blanks count as an empty field, which is no error by itself: the zone may still come from the
  // easting's millions.
  EXPECT_FALSE(ReadUtmZoneField("  ").given);
  EXPECT_EQ(ReadUtmZoneField("").error, ConversionError::kNone);
}

// The edges of a typed UTM position: the zone's million, the zone in the millions, the pole,
// values that are not finite.
TEST(ReadUtm, RefusesWhatNoZoneHolds) {
  const UtmZoneField zone32 = ReadUtmZoneField("32");
  const UtmZoneField none = ReadUtmZoneField("");
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // 32500000 splits into zone 32 and easting 500000, which suits an empty field or one with 32;
  // 33500000 contradicts 32, and 500000 with an empty field names no zone. The pole lies at about
  // 0.9996 * 10001966 = 9997965 m, so a northing of 10000000 is past it. A northing of 5500000 is
  // just under 50 N, in band U from 48 to 56 degrees, so 32T is refused.
  const struct {
    // The fields read from 32T and 32U are temporaries, but brace initialisation of an aggregate
    // keeps them alive as long as the table.
    const UtmZoneField& zone;
    double ostwert, nordwert;
    ConversionError error;
  } kCases[] = {
      {zone32, 500000.0, 5500000.0, ConversionError::kNone},
      {none, 32500000.0, 5500000.0, ConversionError::kNone},
      {zone32, 32500000.0, 5500000.0, ConversionError::kNone},
      {zone32, 33500000.0, 5500000.0, ConversionError::kZone},
      {none, 61500000.0, 5500000.0, ConversionError::kZone},
      {none, 500000.0, 5500000.0, ConversionError::kZone},
      {zone32, 999999.999, 0.0, ConversionError::kNone},           // 4.5 degrees out at the equator
      {zone32, 999999.999, 6650000.0, ConversionError::kEasting},  // 9 degrees out at 60 N
      {zone32, 100000.0, 9900000.0, ConversionError::kEasting},    // near the pole: far around
      {zone32, -0.001, 5500000.0, ConversionError::kEasting},
      {zone32, 500000.0, -0.001, ConversionError::kNorthing},
      {zone32, 500000.0, 10000000.001, ConversionError::kNorthing},
      {zone32, 500000.0, 10000000.0, ConversionError::kNorthing},  // beyond the pole
      {zone32, kInf, 5500000.0, ConversionError::kEasting},
      {zone32, kNaN, 5500000.0, ConversionError::kEasting},
      {zone32, 500000.0, kNaN, ConversionError::kNorthing},
      {ReadUtmZoneField("32T"), 500000.0, 5500000.0, ConversionError::kUtmBand},
      {ReadUtmZoneField("32U"), 500000.0, 5500000.0, ConversionError::kNone},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.ostwert) + " " + std::to_string(c.nordwert));
    const UtmReading r = ReadUtm(c.zone, c.ostwert, c.nordwert);
    EXPECT_EQ(r.error, c.error);
    // Rows typed with a bare easting of 500000 are followed further: that easting lies on the
    // zone's central meridian, 32 * 6 - 183 = 9 degrees.
    if (c.error != ConversionError::kNone || c.ostwert != 500000.0) continue;
    EXPECT_EQ(r.utm.zone, 32);
    EXPECT_EQ(r.utm.easting, 500000.0);
    EXPECT_NEAR(r.etrs89.lon.value, 9.0, 1e-12);
  }
}

TEST(StoreConversion, WritesEveryFormAndMarksTheStateValid) {
  CoordinateState state;
  const Conversion c = ConvertDecimal(LatLonDegrees(50.0, 7.0, 12.0), kPlain, BesselOf(state));
  // StoreConversion is handed the position without the error, so holding back a refused conversion
  // is up to its caller. With no switch on, the typed longitude and height pass unchanged and can
  // be compared exactly.
  StoreConversion(c.position, state);
  EXPECT_TRUE(state.Gueltig);
  EXPECT_EQ(state.Laenge, 7.0);
  EXPECT_EQ(state.Hoehe, 12.0);
  EXPECT_EQ(state.Z, c.position.xyz.z);
  EXPECT_EQ(state.Hochwert, c.position.grid.Hochwert);
}

TEST(MainView, AnglesHeightAndUtmLabelAsTheFieldsShowThem) {
  struct Case {
    double degrees;  // Laenge and Breite alike
    double hoehe;
    const char* grad;
    const char* minuten;
    const char* sekunden;
    const char* dezimal;
    const char* hoeheText;
  };
  // 0.9999889 degrees is 59 minutes 59.96 seconds; one decimal makes that 60.0, which has to carry
  // through the minute into degree 8, or the window would show 7 59 60.0. For 9.1234567 the rest
  // is 7.407402 minutes, and 0.407402 minutes is 24.4 seconds. The height 12.25 is exact in binary
  // and goes up to 12.3, where half-to-even would give 12.2.
  const Case cases[] = {
      {7.9999889, 123.40, "8", "0", "0.0", "7.99999", "123.4"},  // 60.0 seconds carry
      {9.1234567, 100.0, "9", "7", "24.4", "9.12346", "100"},
      {7.0, -0.04, "7", "0", "0.0", "7.00000", "-0"},
      {-33.5, 12.25, "33", "30", "0.0", "33.50000", "12.3"},  // the sign is in the switches
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    CoordinateState state;
    state.Laenge = c.degrees;
    state.Breite = c.degrees;
    state.Hoehe = c.hoehe;
    state.Gueltig = true;
    const MainView view = ViewOf(state);
    // Both angles hold the same value, so checking fields of one and the other in turn shows that
    // they follow one rule.
    EXPECT_EQ(view.laengeGrad, c.grad);
    EXPECT_EQ(view.breiteMinuten, c.minuten);
    EXPECT_EQ(view.laengeSekunden, c.sekunden);
    EXPECT_EQ(view.breiteDezimal, c.dezimal);
    EXPECT_EQ(view.hoehe, c.hoeheText);
    EXPECT_EQ(view.west, c.degrees < 0.0);
  }
  CoordinateState state;
  state.Gueltig = true;
  state.Laenge = 7.0;
  // Longitude 7 is in zone floor((7 + 180) / 6) + 1 = 32. The label still appears at 80 degrees
  // north and ends just above, although band X reaches 84.
  for (const auto& [breite, label] :
       {std::pair{50.0, "UTM-Zone 32 U"}, std::pair{80.0, "UTM-Zone 32 X"}, std::pair{80.0001, ""},
        std::pair{-80.0001, ""}}) {
    state.Breite = breite;
    EXPECT_EQ(ViewOf(state).utmZone, label) << breite;
  }
}

TEST(MainView, BeforeAConversionOnlyTheSwitches) {
  CoordinateState state;
  state.Laenge = -7.0;
  // Laenge is already -7, yet west stays off: until Gueltig is set, the position in the state does
  // not reach the view.
  const MainView before = ViewOf(state);
  EXPECT_FALSE(before.showsPosition);
  EXPECT_FALSE(before.west);
  EXPECT_EQ(before.laengeDezimal, "");
  state.Gueltig = true;
  state.Breite = -80.0001;
  // The same longitude now shows without its sign and with west marked. The label stays empty
  // because -80.0001 is past its limit, so an empty label does not mean that no position is shown.
  const MainView after = ViewOf(state);
  EXPECT_TRUE(after.west);
  EXPECT_TRUE(after.sued);
  EXPECT_EQ(after.laengeDezimal, "7.00000");
  EXPECT_EQ(after.utmZone, "");
}

}  // namespace
}  // namespace vermatik
