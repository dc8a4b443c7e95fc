/*
 * Pins the clipboard report to exact Windows-1252 bytes, including padding, rounding and line
 * ends. Place builds a filled state, each test changes the fields it is about, and the result is
 * compared either as the whole text from ReportText or as single entries from ReportLines. An
 * entry that ends in its own line end shows up as a blank line in the joined text.
 */
#include "engine/clipboard_report.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "state/coordinate_state.h"

namespace vermatik {
namespace {

CoordinateState Place(double laenge, double breite) {
  CoordinateState state;
  state.Laenge = laenge;
  state.Breite = breite;
  state.Rechtswert = 3456123.4;
  state.Hochwert = 5678901.23;
  state.Hoehe = 123.4;
  state.X = 4012345.678;
  state.Y = 501234.5;
  state.Z = 4912345.0;
  state.OrtsName = "Berlin";
  state.Land = "Deutschland";
  return state;
}

TEST(ReportText, NorthernPositionByteForByte) {
  EXPECT_EQ(ReportText(Place(7.1234567, 51.5)),
            "Berlin Deutschland\n"
            "\n"
            "L   7.12346 Ost      7\xB0  7' 24.4\"\n"
            "B  51.50000 Nord    51\xB0 30'  0.0\"\n"
            "\n"
            "Gau\xDF-Kr\xFCger-Koordinaten\n"
            "R  3456.123 km      UTM-Zone 32 U\n"
            "H  5678.901 km\n"
            "\n"
            "H\xF6he 123.4 m \374ber NN\n"
            "\n"
            "Kartesische Koordinaten\n"
            "X  4012.346 km\n"
            "Y   501.235 km\n"
            "Z  4912.345 km\n");
}

// Signs turn into West and Süd with positive figures, while a negative Hochwert keeps its minus
// and rounds from -24337.6 m to -24.338 km.
TEST(ReportText, SouthernWesternPositionByteForByte) {
  CoordinateState state = Place(-78.5125, -0.22);
  state.Rechtswert = 29500000.0;
  state.Hochwert = -24337.6;
  state.Hoehe = 0.0;
  state.OrtsName = "Quito";
  state.Land = "";
  EXPECT_EQ(ReportText(state),
            "Quito \n"
            "\n"
            "L  78.51250 West    78\xB0 30' 45.0\"\n"
            "B   0.22000 S\374d      0\xB0 13' 12.0\"\n"
            "\n"
            "Gau\xDF-Kr\xFCger-Koordinaten\n"
            "R 29500.000 km      UTM-Zone 17 M\n"
            "H   -24.338 km\n"
            "\n"
            "H\xF6he 0 m \374ber NN\n"
            "\n"
            "Kartesische Koordinaten\n"
            "X  4012.346 km\n"
            "Y   501.235 km\n"
            "Z  4912.345 km\n");
}

TEST(ReportText, LinesAtTheirEdges) {
  struct Case {
    double laenge;
    double breite;
    std::size_t line;  // index into ReportLines
    const char* text;
  };
  // In the first row 0.99999 degrees is 59 minutes and 59.964 seconds, which rounds to 60.0 and so
  // carries through the minutes into 52 degrees. The last four rows bracket the zone text: it is
  // present at exactly 80 and -80 degrees and missing at 80.0001 and -85.
  const Case cases[] = {
      // Seconds that would show as 60.0 carry; the decimal part stays as it was.
      {7.0, 51.99999, 2, "B  51.99999 Nord    52\xB0  0'  0.0\"\n"},
      {7.5, 50.0, 1, "L   7.50000 Ost      7\xB0 30'  0.0\""},
      {0.0, 0.0, 1, "L   0.00000 Ost      0\xB0  0'  0.0\""},
      {-0.0001, 0.0, 1, "L   0.00010 West     0\xB0  0'  0.4\""},
      {10.0, 80.0, 4, "R  3456.123 km      UTM-Zone 32 X"},
      {10.0, -80.0, 4, "R  3456.123 km      UTM-Zone 32 C"},
      {10.0, 80.0001, 4, "R  3456.123 km"},
      {10.0, -85.0, 4, "R  3456.123 km"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReportLines(Place(c.laenge, c.breite))[c.line], c.text);
  }
}

TEST(ReportText, FirstLineAndHeight) {
  CoordinateState state = Place(7.0, 50.0);
  state.Land = "";
  EXPECT_EQ(ReportLines(state)[0], "Berlin \n");
  state.OrtsName = "";
  // The space between name and country stays even when both are empty.
  EXPECT_EQ(ReportLines(state)[0], " \n");
  for (const auto& [hoehe, text] : {std::pair{0.0, "H\xF6he 0 m \374ber NN\n"},
                                    std::pair{123.4, "H\xF6he 123.4 m \374ber NN\n"},
                                    std::pair{100.0, "H\xF6he 100 m \374ber NN\n"}}) {
    state.Hoehe = hoehe;
    EXPECT_EQ(ReportLines(state)[6], text);
  }
}

}  // namespace
}  // namespace vermatik
