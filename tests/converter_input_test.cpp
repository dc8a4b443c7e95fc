// What vermatik-convert reads from a line and how it writes it back: separators, decimal
// commas, degrees with minutes and seconds, hemispheres, point numbers, text that passes
// through, comments, line ends and the output options.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "converter/line_parser.h"
#include "tests/converter_run_support.h"
#include "tests/scratch_dir.h"

namespace vermatik {
namespace {

struct ParseCase {
  const char* line;
  double lat, lon;
  int count;         // numbers read, a height included
  const char* rest;  // the text that passes through
};

// The angles to 1e-12 degrees.
void ExpectRead(const ParseCase& c, const LineShape& shape) {
  SCOPED_TRACE(c.line);
  ParsedLine p;
  ParseLine(c.line, shape, p);
  ASSERT_EQ(p.kind, ParsedLine::Kind::Values) << p.error;
  EXPECT_NEAR(p.values[0], c.lat, 1e-12);
  EXPECT_NEAR(p.values[1], c.lon, 1e-12);
  EXPECT_EQ(p.count, c.count);
  EXPECT_EQ(p.rest, c.rest);
}

// Geographic lines, latitude first.
TEST(ConverterInput, GeographicLines) {
  const ParseCase cases[] = {
      {"48.5 11.25", 48.5, 11.25, 2, ""},
      {"48.5\t11.25", 48.5, 11.25, 2, ""},
      {"  48.5   11.25  ", 48.5, 11.25, 2, ""},
      {"48.5;11.25", 48.5, 11.25, 2, ""},
      {"48.5,11.25", 48.5, 11.25, 2, ""},  // a point in the numbers: the comma separates
      {"48.5, 11.25", 48.5, 11.25, 2, ""},
      {"48,5;11,25", 48.5, 11.25, 2, ""},  // decimal commas
      {"48,5 11,25", 48.5, 11.25, 2, ""},
      {"48,5\t11,25\t310,5", 48.5, 11.25, 3, ""},
      {"48,5 11,25, Turm", 48.5, 11.25, 2, "Turm"},  // a decimal comma needs a digit after it
      {"48,11", 48, 11, 2, ""},                      // one field: the comma can only separate
      {"-33.9 18.4", -33.9, 18.4, 2, ""},
      {"+33.9 +18.4", 33.9, 18.4, 2, ""},
      {".5 -.25", 0.5, -0.25, 2, ""},
      {"4.85e1 1.125E1", 48.5, 11.25, 2, ""},
      {"48.5 11.25 310.5", 48.5, 11.25, 3, ""},
      {"48.5 11.25 310.5 Kirchturm St. Peter", 48.5, 11.25, 3, "Kirchturm St. Peter"},
      {"48.5 11.25 Kirchturm, 3. OG", 48.5, 11.25, 2, "Kirchturm, 3. OG"},
      {"48.5;11.25;;Weg", 48.5, 11.25, 2, ";Weg"},  // the empty field kept
      {"48°30'15.2\"N 11°34'25\"O", 48.50422222222222, 11.573611111111111, 2, ""},
      {"48°30'15,2\"N 11°34'25,5\"E", 48.50422222222222, 11.573750000000000, 2, ""},
      {"48° 30' 15.2\" N, 11° 34' 25\" E", 48.50422222222222, 11.573611111111111, 2, ""},
      {"48 30 15.2 N 11 34 25 O", 48.50422222222222, 11.573611111111111, 2, ""},
      {"48 30 15.2N 11 34 25E", 48.50422222222222, 11.573611111111111, 2, ""},  // letters fixed
      {"48 30N 11 34E 520 Turm", 48.5, 11.566666666666666, 3, "Turm"},
      {"48 30 N 11 34 E 520", 48.5, 11.566666666666666, 3, ""},
      {"33 52 S 151 13 E", -33.866666666666667, 151.21666666666667, 2, ""},
      {"48.5N 11.25W", 48.5, -11.25, 2, ""},
      {"48.5N11.25E", 48.5, 11.25, 2, ""},
      {"48d30'N 11d15'E", 48.5, 11.25, 2, ""},        // cs2cs's way of writing degrees
      {"48\26030'N 11\26015'E", 48.5, 11.25, 2, ""},  // degree sign in Latin-1
      {"48°30′15.2″N 11°34′25″E", 48.50422222222222, 11.573611111111111, 2, ""},
      {"-48°30' 11°15'", -48.5, 11.25, 2, ""},
  };
  const LineShape shape{2, true, true, false, false};
  for (const ParseCase& c : cases) ExpectRead(c, shape);
}

// Plain numbers read as the nearest double, the same as strtod gives, on both sides of the
// limits where the reading takes its shorter way (19 digits, 2^53, 22 decimals), and in the
// order the shape names.
TEST(ConverterInput, PlainNumbersAreTheNearestDoubles) {
  const char* const numbers[] = {
      "48.5",
      "9.51281659",
      "-0",
      "+7.",
      "-.125",
      "1234567890123456789",        // 19 digits
      "12345678901234567890",       // 20
      "0.1234567890123456789",      // 19 significant, with a leading zero
      "9007199254740993",           // 2^53 + 1
      "9007199254740991.5",         // 2^53 - 1 and a half: beyond 2^53 as a mantissa
      "0.0000000000000000000001",   // 22 decimals
      "0.00000000000000000000001",  // 23
      "3534175.0446",
      "00000000000000000000048.25",
  };
  for (const bool lonlat : {false, true}) {
    const LineShape shape{2, true, true, lonlat, false};
    for (const char* number : numbers) {
      SCOPED_TRACE(number);
      const std::string line = std::string(number) + " \t;" + number + "5 " + number;
      ParsedLine p;
      ParseLine(line, shape, p);
      ASSERT_EQ(p.kind, ParsedLine::Kind::Values) << p.error;
      const double first = std::strtod(number, nullptr);
      const double second = std::strtod((std::string(number) + "5").c_str(), nullptr);
      EXPECT_EQ(p.values[lonlat ? 1 : 0], first);
      EXPECT_EQ(p.values[lonlat ? 0 : 1], second);
      EXPECT_EQ(std::signbit(p.values[lonlat ? 1 : 0]), std::signbit(first));
      EXPECT_EQ(p.values[2], first);
      EXPECT_EQ(p.count, 3);
      EXPECT_EQ(p.rest, "");
    }
  }
}

struct RefusedCase {
  const char* line;
  const char* reason;  // the start of the message
};

// A line whose numbers could be read in more than one way is refused, with a reason that says
// how to write it.
TEST(ConverterInput, LinesReadInOneWayOrRefused) {
  const RefusedCase cases[] = {
      {"48 30 15.2 11 34 25",
       "too many numbers: \"11\" after the 3 a line holds (latitude, "
       "longitude, height); degrees, minutes and seconds need their marks"},
      {"48°30'15.2\"N 11 34 25", "a degree mark on one angle and not the other"},
      {"48.5N 11.25", "a hemisphere letter on one angle and not the other"},
      {"48,5,11,25", "commas that could be decimal commas or separators: \"48,5,11,25\""},
      {"48,11,310", "commas that could be decimal commas or separators"},
      {"48.5 11.25 512,3", "a comma between digits that could be a decimal comma: \"512,3\""},
      {"48.5 11.25 100m", "a unit or letters fixed to a number: \"100m\""},
      {"48.5m 11.25", "a unit or letters fixed to a number: \"48.5m\""},
      {"48.5°30'N 11°E", "a fraction followed by minutes or seconds: \"48.5°30'N\""},
      {"48°30.5'15\"N 11°E", "a fraction followed by minutes or seconds"},
      {"48.5 30 N 11 E", "a fraction followed by minutes or seconds"},
      {"48.5 11.25 310 7", "too many numbers: \"7\""},
      {"48.5 11.25 310 -.5 Turm", "too many numbers: \"-.5\""},
      // An empty field could stand for any of the numbers, or for a column of its own.
      {";48.5;11.25", "an empty field before the numbers"},
      {"48.5;;11.25", "an empty field between the numbers"},
      {"48.5,,11.25", "an empty field between the numbers"},
      {"48,5; ;11,25", "an empty field between the numbers"},
      {"48.5;11.25;;310", "an empty field between the numbers"},
  };
  const LineShape shape{2, true, true, false, false};
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.line);
    ParsedLine p;
    ParseLine(c.line, shape, p);
    ASSERT_EQ(p.kind, ParsedLine::Kind::Error);
    EXPECT_EQ(p.error.substr(0, std::string_view(c.reason).size()), c.reason) << p.error;
  }
  // Grid lines, and what passes through as long as it cannot be taken for a number.
  ParsedLine p;
  ParseLine("3500000 5317885 100m", LineShape{}, p);
  EXPECT_EQ(p.kind, ParsedLine::Kind::Error);
  ParseLine("1 2 3 4", LineShape{3, false, false, false, false}, p);
  EXPECT_EQ(p.kind, ParsedLine::Kind::Error);
  ParseLine("3500000 5317885 .+85.32 Turm", LineShape{}, p);
  EXPECT_EQ(p.error,
            "text after the numbers that begins like a number: \".+85.32\" (begin it with a word)");
  // A hemisphere letter that would be read as a coordinate's where the output is geographic.
  for (const char* line :
       {"3500000 5317885 N", "3500000 5317885 310 E3 Turm", "3500000 5317885 N-5"}) {
    ParseLine(line, LineShape{}, p);
    EXPECT_EQ(p.kind, ParsedLine::Kind::Error) << line;
    EXPECT_EQ(p.error.substr(0, 38), "a hemisphere letter after the numbers:") << line;
  }
  for (const char* line :
       {"3500000 5317885 100 m", "3500000 5317885 - 3. OG", "3500000 5317885 #7",
        "3500000 5317885 S-Bahn", "3500000 5317885 Nordturm", "3500000 5317885 N-wal",
        // commas that could be either, but only in the text: no number changes
        "3500000 5317885 Turm 1,2,3", "13 -106 ;We 27686,3x40758,7",
        // tabs and blanks in runs align columns; an empty field after the numbers passes
        "3500000\t\t5317885", "3500000 ;\t5317885", "3500000;5317885;;Turm"}) {
    ParseLine(line, LineShape{}, p);
    EXPECT_EQ(p.kind, ParsedLine::Kind::Values) << line << ": " << p.error;
  }
  // After a point number: the empty field refused, the line kept from it on; an empty name
  // is a name.
  const LineShape named{2, true, true, false, true};
  for (const char* line : {"P1;;48.5;11.25", "P1,,48.5,11.25"}) {
    ParseLine(line, named, p);
    EXPECT_TRUE(p.error.starts_with("an empty field between the point number and the numbers"))
        << line << ": " << p.error;
    EXPECT_EQ(p.rest, std::string_view(line).substr(3)) << line;
  }
  for (const char* line : {";48.5;11.25", "P1;48.5 11.25", "P1,48.5 11.25", "P1 ;48.5 11.25"}) {
    ParseLine(line, named, p);
    EXPECT_EQ(p.kind, ParsedLine::Kind::Values) << line << ": " << p.error;
    EXPECT_EQ(p.id, std::string_view(line).substr(0, line[0] == ';' ? 0 : 2)) << line;
  }
}

// Hemispheres in either case and as German and English words and abbreviations, ü and ö in
// UTF-8, code page 1252 and as ue, oe: each read as its hemisphere, never as text.
TEST(ConverterInput, HemisphereWordsAndLetters) {
  constexpr double kLat = 48.50422222222222;   // 48 30 15.2
  constexpr double kLon = 11.573611111111111;  // 11 34 25
  const struct {
    const char* line;
    double lat, lon;
  } cases[] = {
      {"48 30 15.2 n 11 34 25 e", kLat, kLon},
      {"48 30 15.2 s 11 34 25 w", -kLat, -kLon},
      {"48 30 15.2 N 11 34 25 o", kLat, kLon},
      {"48 30 15.2 Nord 11 34 25 Ost", kLat, kLon},
      {"48 30 15.2 N. 11 34 25 O.", kLat, kLon},
      {"48 30 15.2 north 11 34 25 EAST", kLat, kLon},
      {"48 30 15.2 South 11 34 25 West", -kLat, -kLon},
      {"48 30 15.2 nördl. 11 34 25 östl.", kLat, kLon},        // UTF-8
      {"48 30 15.2 n\366rdl. 11 34 25 \366stl.", kLat, kLon},  // code page 1252
      {"48 30 15.2 Süd 11 34 25 westl.", -kLat, -kLon},
      {"48 30 15.2 S\374d 11 34 25 westlich", -kLat, -kLon},
      {"48 30 15.2 SÜDL. 11 34 25 W.", -kLat, -kLon},  // Ü
      {"48 30 15.2 noerdlich 11 34 25 oestlich", kLat, kLon},
      {"48 30 15.2 Sued 11 34 25 Westen", -kLat, -kLon},
      {"48.5n 11.25e", 48.5, 11.25},
      {"48.5s;11.25w", -48.5, -11.25},
      {"48°30'15.2\"s 11°34'25\"o", -kLat, kLon},
  };
  const LineShape shape{2, true, true, false, false};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ParsedLine p;
    ParseLine(c.line, shape, p);
    ASSERT_EQ(p.kind, ParsedLine::Kind::Values) << p.error;
    EXPECT_NEAR(p.values[0], c.lat, 1e-12);
    EXPECT_NEAR(p.values[1], c.lon, 1e-12);
    EXPECT_EQ(p.rest, "");
  }
  // After the numbers a hemisphere is refused, not passed on as text; words that go on pass.
  const struct {
    LineShape shape;
    const char* line;
    const char* reason;
  } after[] = {
      // Read as minutes before the letter, and refused as such.
      {shape, "48.5 11.25 e", "a fraction followed by minutes or seconds"},
      {shape, "48.5 11.25 310 Nord", "minutes and seconds must be from 0 to below 60"},
      {shape, "48.5N 11.25E 310 Nord", "a hemisphere after the numbers: \"Nord\""},
      {LineShape{}, "3500000 5317885 s", "a hemisphere letter after the numbers: \"s\""},
      {LineShape{}, "3500000 5317885 Ost", "a hemisphere after the numbers: \"Ost\""},
      {LineShape{}, "3500000 5317885 nördl. Teil", "a hemisphere after the numbers"},
      {LineShape{}, "3500000 5317885 W. 3", "a hemisphere after the numbers: \"W.\""},
      {shape, "48 30 15.2 Ost 11 34 25 E", "hemisphere \"Ost\" does not belong to a latitude"},
  };
  for (const auto& c : after) {
    SCOPED_TRACE(c.line);
    ParsedLine p;
    ParseLine(c.line, c.shape, p);
    ASSERT_EQ(p.kind, ParsedLine::Kind::Error);
    EXPECT_EQ(p.error.substr(0, std::string_view(c.reason).size()), c.reason) << p.error;
  }
  for (const char* line : {"3500000 5317885 Nordturm", "3500000 5317885 Ostbahnhof",
                           "3500000 5317885 Westend 3", "3500000 5317885 Sonne"}) {
    ParsedLine p;
    ParseLine(line, LineShape{}, p);
    EXPECT_EQ(p.kind, ParsedLine::Kind::Values) << line << ": " << p.error;
  }
}

// What GPS receivers, geocachers and GeoConvert write: the letter first with degrees and
// decimal minutes, GeoConvert's d, m, s and colons, the ordinal sign for the degree,
// typographic quotes and primes. Each has one reading.
TEST(ConverterInput, ReceiverAndGeoConvertForms) {
  constexpr double kLatDm = 48 + 30.25 / 60;  // 48 30.250
  constexpr double kLonDm = 11 + 34.417 / 60;
  constexpr double kLat = 48.50422222222222;   // 48 30 15.2
  constexpr double kLon = 11.573611111111111;  // 11 34 25
  const ParseCase cases[] = {
      {"N 48° 30.250' E 011° 34.417'", kLatDm, kLonDm, 2, ""},
      {"N48 30.250 E11 34.417", kLatDm, kLonDm, 2, ""},
      {"N48°30.250' E11°34.417'", kLatDm, kLonDm, 2, ""},
      {"N48°30.250'E11°34.417'", kLatDm, kLonDm, 2, ""},
      {"S 33° 54.000' W 018° 24.000'", -33.9, -18.4, 2, ""},
      {"n48 30.250 o11 34.417 520 Gipfel", kLatDm, kLonDm, 3, "Gipfel"},  // then the height
      {"N48 30 15.2 E11 34 25", kLat, kLon, 2, ""},
      {"N48.5 E11.25 520", 48.5, 11.25, 3, ""},
      {"N48 E11 520", 48, 11, 3, ""},  // no minutes from 60 on
      {"S 48.5;W 11.25", -48.5, -11.25, 2, ""},
      {"48d30m15.2s N 11d34m25s E", kLat, kLon, 2, ""},
      {"48d30m15.2s 11d34m25s", kLat, kLon, 2, ""},
      {"48d30'15.2\"N 11d34'25\"E", kLat, kLon, 2, ""},
      {"48:30:15.2N 11:34:25E", kLat, kLon, 2, ""},
      {"48:30:15.2 11:34:25 310", kLat, kLon, 3, ""},
      {"-48:30 11:15", -48.5, 11.25, 2, ""},
      {"48º30'N 11º15'E", 48.5, 11.25, 2, ""},                           // ordinal sign, UTF-8
      {"48\27230'N 11\27215'E", 48.5, 11.25, 2, ""},                     // ... code page 1252
      {"48°30’15.2”N 11°34’25”E", kLat, kLon, 2, ""},                    // ’ ”
      {"48\26030\22215.2\224N 11\26034\22225\224E", kLat, kLon, 2, ""},  // 1252
  };
  const LineShape shape{2, true, true, false, false};
  for (const ParseCase& c : cases) ExpectRead(c, shape);
  ParsedLine p;
  ParseLine("E11 34.417 N48 30.250", LineShape{2, true, true, true, false}, p);
  ASSERT_EQ(p.kind, ParsedLine::Kind::Values) << p.error;
  EXPECT_NEAR(p.values[0], kLatDm, 1e-12);
  EXPECT_NEAR(p.values[1], kLonDm, 1e-12);
  const RefusedCase refused[] = {
      {"N48 30.250 E11", "the two angles written with different parts: \"E11\""},
      {"N48 30 E11 34 25",
       "a number after the angle that could be its next part or the "
       "height: \"25\""},
      {"N48 E11 25", "a number after the angle that could be its next part"},
      {"N48.5 11.25E", "a hemisphere letter before one angle and after the other"},
      {"N 48.5 11.25", "a fraction followed by minutes or seconds"},
      {"N -48.5 E 11.25", "a sign and a hemisphere letter together"},
      {"48d30s 11d15s", "a unit or letters fixed to a number: \"48d30s\""},  // no minutes
  };
  for (const RefusedCase& c : refused) {
    SCOPED_TRACE(c.line);
    ParseLine(c.line, shape, p);
    ASSERT_EQ(p.kind, ParsedLine::Kind::Error);
    EXPECT_EQ(p.error.substr(0, std::string_view(c.reason).size()), c.reason) << p.error;
  }
}

// Where GeoConvert reads the same form, it gives the same degrees.
class ConverterBesideGeoConvert : public ScratchDirTest {};

TEST_F(ConverterBesideGeoConvert, ReadsTheFormsBothRead) {
  const std::string lines =
      "N48°30.250' E11°34.417'\n48d30'15.2\"N 11d34'25\"E\n48:30:15.2N 11:34:25E\n48:30 "
      "11:15\nS33:54 W18:24\n48º30'N 11º15'E\n48°30’15.2”N 11°34’25”E\n48°30′15.2″N "
      "11°34′25″E\nN48.5 E11.25\n";
  WriteBytes("in.txt", lines);
  ASSERT_EQ(std::system("GeoConvert -p 3 < in.txt > theirs.txt 2>&1"), 0);
  const Converted ours = Convert({"-f", "gps", "-t", "gps", "in.txt"}, "");
  EXPECT_EQ(ours.status, 0) << ours.err;
  std::ifstream theirs("theirs.txt");
  const std::string expected((std::istreambuf_iterator<char>(theirs)),
                             std::istreambuf_iterator<char>());
  EXPECT_EQ(ours.out, expected);
}

// --id with a point name that holds a blank: where the line's fields are set apart by a
// semicolon, comma or tab, the whole first field is the name.
TEST(ConverterInput, PointNamesWithBlanks) {
  const struct {
    const char* line;
    const char* id;
    double lat, lon;
    const char* rest;
  } cases[] = {
      {"Kirche 3;48,5;11,25", "Kirche 3", 48.5, 11.25, ""},
      {"P 12,48.5,11.25", "P 12", 48.5, 11.25, ""},
      {"Haus 7\t48.5\t11.25", "Haus 7", 48.5, 11.25, ""},
      {"St. Peter;48.5;11.25;Turm", "St. Peter", 48.5, 11.25, "Turm"},
      {"Gipfel Nord ;48.5;11.25", "Gipfel Nord", 48.5, 11.25, ""},
      // the tab ends the name, not the semicolons of the text
      {"Haus 7\t48.5\t11.25\ta;b;c", "Haus 7", 48.5, 11.25, "a;b;c"},
      // A blank-separated line keeps its first word, whatever text follows its numbers.
      {"P17 48,5 11,25 Rathaus", "P17", 48.5, 11.25, "Rathaus"},
      {"P1.7 48,5 11,25", "P1.7", 48.5, 11.25, ""},  // the name's point decides nothing
      {"P1 48.5 11.25 Kirchturm, 3. OG", "P1", 48.5, 11.25, "Kirchturm, 3. OG"},
      {"P1;48.5 11.25", "P1", 48.5, 11.25, ""},
      // A first field that holds a position after its first word: a name and its numbers.
      {"P1 48.5 11.25 Turm;Ost;3", "P1", 48.5, 11.25, "Turm;Ost;3"},
      {"P1 48.5 11.25 Turm, 3, 4", "P1", 48.5, 11.25, "Turm, 3, 4"},
  };
  const LineShape shape{2, true, true, false, true};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ParsedLine p;
    ParseLine(c.line, shape, p);
    ASSERT_EQ(p.kind, ParsedLine::Kind::Values) << p.error;
    EXPECT_EQ(p.id, c.id);
    EXPECT_EQ(p.values[0], c.lat);
    EXPECT_EQ(p.values[1], c.lon);
    EXPECT_EQ(p.rest, c.rest);
  }
  const Converted run = Convert({"-f", "geo", "-t", "gk", "--id", "--sep", ";"},
                                "Kirche 3;50;7\nHaus 7\t48\t9\nSt. Peter;95;7\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "Kirche 3;2571686.387;5540758.788\nHaus 7;3500000.000;5317885.232\nSt. Peter;*;*\n");
  // Between blanks a name with a blank goes in quotes, so that it reads back as one field.
  const Converted blanks =
      Convert({"-f", "geo", "-t", "gk", "--id"}, "Kirche 3;50;7\nsagt \"ja\";50;7\nM,H;50;7\n");
  EXPECT_EQ(blanks.out,
            "\"Kirche 3\" 2571686.387 5540758.788\n"
            "\"sagt \"\"ja\"\"\" 2571686.387 5540758.788\n"
            "\"M,H\" 2571686.387 5540758.788\n");
  const Converted back = Convert({"-f", "gk", "-t", "geo", "--id", "-p", "6"}, blanks.out);
  EXPECT_EQ(back.out,
            "\"Kirche 3\" 50.000000 7.000000\n\"sagt \"\"ja\"\"\" 50.000000 7.000000\n"
            "\"M,H\" 50.000000 7.000000\n");
  // Between semicolons a name with a tab goes in quotes: a tab before the semicolons would end it.
  const Converted tab =
      Convert({"-f", "geo", "-t", "gk", "--id", "--sep", ";"}, "K\t3;\"50\";7;a\tb\tc\n");
  EXPECT_EQ(tab.out, "\"K\t3\";2571686.387;5540758.788;a\tb\tc\n");
  EXPECT_EQ(Convert({"-f", "gk", "-t", "geo", "--id", "-p", "6"}, tab.out).out,
            "\"K\t3\" 50.000000 7.000000 a\tb\tc\n");
  // A name with a position after its first word goes in quotes: it would be read as a name and
  // that position.
  const Converted position = Convert({"-f", "utm", "-t", "geo", "--id", "--sep", ";", "-p", "6"},
                                     "P 48.5 11.25 Turm;32;500000;5400000\n");
  EXPECT_EQ(position.out, "\"P 48.5 11.25 Turm\";48.754019;9.001032\n");
  EXPECT_EQ(Convert({"-f", "geo", "-t", "utm", "--id"}, position.out).out,
            "\"P 48.5 11.25 Turm\" 32 500000.003 5400000.033\n");
  // Between commas a name goes in quotes where semicolons in the text would end it there.
  const Converted commas =
      Convert({"-f", "geo", "-t", "gk", "--id", "--sep", ","}, "P1;50;7;a;b\nP2;50;7;a b\n");
  EXPECT_EQ(commas.out, "\"P1\",2571686.387,5540758.788,a;b\nP2,2571686.387,5540758.788,a b\n");
  EXPECT_EQ(Convert({"-f", "gk", "-t", "geo", "--id", "-p", "6"}, commas.out).out,
            "\"P1\" 50.000000 7.000000 a;b\nP2 50.000000 7.000000 a b\n");
}

// After an MGRS reference, text passes only where the other lines would pass it too: what
// is converted into numbers must read again.
TEST(ConverterInput, TextAfterAnMgrsReferenceAsAfterNumbers) {
  for (const char* text : {"w", "Nord", "+-1O", "..5", ",5"}) {
    const Converted run =
        Convert({"-f", "mgrs", "-t", "gk"}, "32UMA7728251048 512 " + std::string(text) + "\n");
    EXPECT_EQ(run.status, 1) << text << ": " << run.out;
  }
  const Converted run = Convert({"-f", "mgrs", "-t", "gps", "-p", "3"}, "32UMA7728251048 Turm\n");
  EXPECT_EQ(run.out, "50.111 8.682 Turm\n");
}

// The zone field of UTM lines: a hemisphere letter or a latitude band, fixed or set apart.
TEST(ConverterInput, UtmZoneWithItsLetter) {
  const struct {
    const char* line;
    char letter;
  } cases[] = {{"32 477276 5552701", '\0'},
               {"32U 477276 5552701", 'U'},
               {"32 U 477276 5552701", 'U'},
               {"34s 259583 6245888", 's'},
               {"34 s;259583;6245888", 's'}};
  const LineShape shape{3, true, false, false, false, true};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ParsedLine p;
    ParseLine(c.line, shape, p);
    ASSERT_EQ(p.kind, ParsedLine::Kind::Values) << p.error;
    EXPECT_EQ(p.zoneLetter, c.letter);
    EXPECT_EQ(p.count, 3);
    EXPECT_EQ(p.values[1] > 250000.0, true);
  }
}

TEST(ConverterInput, LonLatOrderPointNumbersAndPassThrough) {
  ParsedLine p;
  ParseLine("11.25 48.5", LineShape{2, true, true, true, false}, p);
  EXPECT_EQ(p.values[0], 48.5);
  EXPECT_EQ(p.values[1], 11.25);
  ParseLine("11 15 E 48 30 N", LineShape{2, true, true, true, false}, p);
  EXPECT_EQ(p.values[0], 48.5);
  EXPECT_EQ(p.values[1], 11.25);

  ParseLine("P17 48,5 11,25 Rathaus", LineShape{2, true, true, false, true}, p);
  ASSERT_EQ(p.kind, ParsedLine::Kind::Values) << p.error;
  EXPECT_EQ(p.id, "P17");
  EXPECT_EQ(p.values[0], 48.5);
  EXPECT_EQ(p.rest, "Rathaus");
  ParseLine("4711,3500000.5,5317885.233", LineShape{2, true, false, false, true}, p);
  EXPECT_EQ(p.id, "4711");
  EXPECT_EQ(p.values[0], 3500000.5);
  EXPECT_EQ(p.values[1], 5317885.233);

  for (const char* line : {"", "   ", "\t", "# Messpunkte", "  # 48 11"}) {
    ParseLine(line, LineShape{}, p);
    EXPECT_EQ(p.kind, ParsedLine::Kind::PassThrough) << line;
  }
}

struct RunCase {
  std::vector<std::string_view> args;
  const char* input;
  const char* output;
};

// Whole runs: what comes out for the options of the output side.
TEST(ConverterInput, OutputOptions) {
  const RunCase cases[] = {
      {{"-f", "geo", "-t", "gk"}, "50 7\n", "2571686.387 5540758.788\n"},
      {{"-f", "geo", "-t", "gk", "--km"}, "50 7\n", "2571.686387 5540.758788\n"},
      {{"-f", "geo", "-t", "gk", "-p", "1"}, "50 7\n", "2571686.4 5540758.8\n"},
      {{"-f", "geo", "-t", "gk", "--neighbour"}, "50 7\n", "3356630.999 5542196.742\n"},
      // The neighbour's side at a central meridian: 1e-11 degrees west of it is west; what the
      // arctangent leaves of a point on it (4 and 11 units in the last place below 9 and 15
      // degrees) counts as on it, so east.
      {{"-f", "geo", "-t", "gk", "--neighbour"}, "50 8.99999999999\n", "2715044.050 5544594.058\n"},
      {{"-f", "xyz", "-t", "gk", "--neighbour"},
       "3630007.369047238 574936.685520489 5194457.451052512\n"
       "3550024.560652004 951226.214137355 5194457.451052512\n",
       "4307593.809 6089590.700 0.000\n6307593.809 6089590.700 0.000\n"},
      // The zones that --zone-prefix reads in the millions: 1 to 60 (61 is refused elsewhere).
      {{"-f", "utm", "-t", "gps", "--zone-prefix"},
       "1500000 5000000\n60500000 5000000\n",
       "45.15347718 -177.00000000\n45.15347718 177.00000000\n"},
      {{"-f", "geo", "-t", "gk", "--strip", "3"}, "50 7\n", "3356630.999 5542196.742\n"},
      {{"-f", "geo", "-t", "gk", "--sep", ";"},
       "50 7 Punkt 1\n",
       "2571686.387;5540758.788;Punkt 1\n"},
      {{"-f", "geo", "-t", "gk", "--sep", "tab"}, "50 7\n", "2571686.387\t5540758.788\n"},
      {{"-f", "geo", "-t", "gk", "--crlf"},
       "50 7\n48 9\n",
       "2571686.387 5540758.788\r\n3500000.000 5317885.232\r\n"},
      {{"-f", "geo", "-t", "gk", "--id"}, "A1 50 7 100\n", "A1 2571686.387 5540758.788 100.000\n"},
      {{"-f", "gk", "-t", "geo"}, "3500000 5317885.232\n", "48.00000000 9.00000000\n"},
      {{"-f", "gk", "-t", "geo", "--km", "-p", "6"},
       "2571.686387;5540.758788\n",
       "50.000000 7.000000\n"},
      {{"-f", "gk", "-t", "geo", "--strip", "2", "-p", "6"},
       "571686.387 5540758.788\n",
       "50.000000 7.000000\n"},
      {{"-f", "gk", "-t", "geo", "--dms", "-p", "3"},
       "2571686.387 5540758.788\n",
       "50°00'00.000\"N 7°00'00.000\"E\n"},
      {{"-f", "geo", "-t", "geo", "--dms", "-p", "1"},
       "-33.5 -70.25\n",
       "33°30'00.0\"S 70°15'00.0\"W\n"},
      {{"-f", "geo", "-t", "geo", "--dms", "-p", "0"},
       "48.99999999 9.5\n",
       "49°00'00\"N 9°30'00\"E\n"},
      {{"-f", "geo", "-t", "geo", "--lonlat", "-p", "2"}, "7 50\n", "7.00 50.00\n"},
      {{"-f", "gps", "-t", "utm", "--lonlat"}, "7 50\n", "32 356670.876 5540547.370\n"},
      {{"-f", "geo", "-t", "utm", "--zone", "31"}, "50 7\n", "31 786580.902 5546170.202\n"},
      {{"-f", "geo", "-t", "utm"}, "50 7 100\n", "32 356613.548 5540421.015 100.000\n"},
      {{"-f", "geo", "-t", "xyz"}, "50 7\n", "4076747.720 500561.679 4862294.250\n"},
      {{"-f", "xyz", "-t", "geo"},
       "4076747.720 500561.679 4862294.250\n",
       "50.00000000 7.00000000 0.000\n"},
      {{"-f", "gps", "-t", "geo"}, "50 7 0\n", "50.00114968 7.00075239 0.000\n"},
      {{"-f", "gps", "-t", "xyz-gps"}, "50 7\n", "4077244.695 500622.700 4862789.038\n"},
      {{"-f", "xyz-gps", "-t", "xyz"},
       "4077244.695 500622.700 4862789.038\n",
       "4076612.693 500599.440 4862338.935\n"},
      {{"-f", "geo", "-t", "geo"}, "-0.000000001 0\n", "0.00000000 0.00000000\n"},  // no "-0"
      // UTM south of the equator, and the zone field's letters on input.
      {{"-f", "gps", "-t", "utm"}, "-33.9 18.4\n", "34s 259583.222 6245888.046\n"},
      {{"-f", "utm", "-t", "gps", "-p", "6"},
       "34s 259583.222 6245888.046\n",
       "-33.900000 18.400000\n"},
      {{"-f", "utm", "-t", "gps", "-p", "6"},
       "34 s 259583.222 6245888.046\n",
       "-33.900000 18.400000\n"},
      {{"-f", "utm", "-t", "gps", "-p", "6"}, "32U 477276.21 5552701.13\n", "50.126114 8.682093\n"},
      {{"-f", "utm", "-t", "gps", "-p", "6"},
       "32 U 477276.21 5552701.13\n",
       "50.126114 8.682093\n"},
      {{"-f", "utm", "-t", "gps", "-p", "6"}, "32n 477276.21 5552701.13\n", "50.126114 8.682093\n"},
      // Longitudes written in (-180, 180].
      {{"-f", "utm", "-t", "gps", "-p", "6"}, "1 200000 5000000\n", "45.089802 179.187666\n"},
      {{"-f", "gk", "-t", "geo", "-p", "6"}, "117500000 5000000\n", "45.140034 -9.000000\n"},
      {{"-f", "geo", "-t", "geo", "-p", "1"},
       "10 180\n10 -180\n10 540.5\n",
       "10.0 180.0\n10.0 180.0\n10.0 -179.5\n"},
      // Seconds to any precision keep their hemisphere letters.
      {{"-f", "geo", "-t", "geo", "--dms", "-p", "12"},
       "50 7\n",
       "50°00'00.000000000000\"N 7°00'00.000000000000\"E\n"},
      {{"-f", "geo", "-t", "geo", "--dms", "-p", "17"},
       "-0.5 179.99999999999999\n",
       "0°30'00.00000000000000000\"S 180°00'00.00000000000000000\"E\n"},
      // Heights pass unchanged on lines of latitude and longitude or grid values.
      {{"-f", "gps", "-t", "gk"}, "50 7 1493.2\n", "2571738.615 5540887.340 1493.200\n"},
      {{"-f", "gk", "-t", "utm"}, "3500000 5317885 112.5\n", "32 499923.447 5316197.598 112.500\n"},
      {{"-f", "gk", "-t", "utm", "--shift", "beta2007"},
       "3500000 5317885 112.5\n",
       "32 499924.632 5316197.229 112.500\n"},
      // Lines keep their order and their place whatever their line ends.
      {{"-f", "geo", "-t", "gk", "-p", "0"},
       "50 7\r48 9\r\n\r\n# x\n50 7",
       "2571686 5540759\n3500000 5317885\n\n# x\n2571686 5540759\n"},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.input);
    const Converted run = Convert(c.args, c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.output);
  }
}

// Names as people write them, EPSG codes with the strip or zone they fix, and what German
// spreadsheets need: decimal commas out, header lines through.
TEST(ConverterInput, NamesCodesAndSpreadsheets) {
  const RunCase cases[] = {
      {{"-f", "GEO", "-t", "Gk"}, "50 7\n", "2571686.387 5540758.788\n"},
      {{"-f", "dhdn", "-t", "WGS84"}, "50 7\n", "49.99885045 6.99924772\n"},
      {{"-f", "ETRS89", "-t", "XYZ-GPS"}, "50 7\n", "4077244.695 500622.700 4862789.038\n"},
      {{"-f", "Mgrs", "-t", "gps", "-p", "5"}, "32UMA7726251020\n", "50.11100 8.68200\n"},
      // The code's strip, whether the Rechtswert carries it or not; another strip is refused.
      {{"-f", "epsg:4314", "-t", "EPSG:31466"}, "50 7\n", "2571686.387 5540758.788\n"},
      {{"-f", "EPSG:4314", "-t", "EPSG:31467"}, "50 7\n", "3356630.999 5542196.742\n"},
      {{"-f", "EPSG:31466", "-t", "geo", "-p", "6"},
       "571686.387 5540758.788\n",
       "50.000000 7.000000\n"},
      {{"-f", "EPSG:31466", "-t", "geo", "-p", "6"},
       "2571686.387 5540758.788\n",
       "50.000000 7.000000\n"},
      // UTM codes name the zone: no zone column.
      {{"-f", "EPSG:4326", "-t", "EPSG:32631"}, "50 7\n", "786627.951 5546300.847\n"},
      // cs2cs's form: the two codes as the first operands, files after them.
      {{"EPSG:4326", "EPSG:32631"}, "50 7\n", "786627.951 5546300.847\n"},
      {{"epsg:4314", "EPSG:31467", "-p", "1", "-"}, "50 7\n", "3356631.0 5542196.7\n"},
      {{"-f", "EPSG:25832", "-t", "gps"},
       "356670.876 5540547.370 100\n",
       "50.00000000 7.00000000 100.000\n"},
      {{"-f", "EPSG:25832", "-t", "utm"},
       "356670.876 5540547.370\n",
       "32 356670.876 5540547.370\n"},
      {{"-f", "EPSG:4258", "-t", "EPSG:4978"}, "50 7\n", "4077244.695 500622.700 4862789.038\n"},
      // WGS 84's UTM, 0.1 mm from ETRS89's here (6245888.045441 as cs2cs and GeoConvert).
      {{"-f", "EPSG:4326", "-t", "EPSG:32734"}, "-33.9 18.4\n", "259583.222 6245888.045\n"},
      // EPSG's own axis order, as cs2cs writes it: Hochwert first for 31466 to 31469 only.
      {{"-f", "EPSG:31467", "-t", "EPSG:25832", "--epsg-axes"},
       "5552701 3477276\n",
       "477210.202 5550919.740\n"},
      {{"-f", "EPSG:4258", "-t", "EPSG:31467", "--epsg-axes"},
       "50 9\n",
       "5540407.240 3500074.921\n"},
      {{"-f", "EPSG:31468", "-t", "EPSG:5677", "--epsg-axes"},
       "5540407.240 4500074.921\n",
       "3715113.827 5544724.733\n"},
      // The zone in the easting (ALKIS's zE-N), and Gauss-Krueger strip 1 by its E-N code.
      {{"-f", "EPSG:4647", "-t", "EPSG:25832"},
       "32535460.446 5594344.786\n",
       "535460.446 5594344.786\n"},
      {{"-f", "EPSG:25832", "-t", "EPSG:4647"},
       "535460.446 5594344.786\n",
       "32535460.446 5594344.786\n"},
      {{"-f", "geo", "-t", "EPSG:5680"}, "50 3.5\n", "1535843.429 5540399.350\n"},
      // Lines that tell no hemisphere continue their grid across the equator, as cs2cs does.
      {{"-f", "EPSG:4326", "-t", "EPSG:32634"}, "-33.9 18.4\n", "259583.222 -3754111.955\n"},
      {{"-f", "EPSG:32634", "-t", "EPSG:4326"},
       "259583.222 -3754111.955\n",
       "-33.90000000 18.40000000\n"},
      {{"-f", "EPSG:4326", "-t", "EPSG:32732"}, "50 7\n", "356670.876 15540547.370\n"},
      {{"-f", "gps", "-t", "utm", "--zone-prefix"}, "-0.001 -106\n", "13388719.349 -110.547\n"},
      {{"-f", "utm", "-t", "gps", "--zone-prefix"},
       "13388719.349 -110.547\n",
       "-0.00100000 -106.00000000\n"},
      {{"-f", "EPSG:32734", "-t", "utm"},
       "259583.222 6245888.046\n",
       "34s 259583.222 6245888.046\n"},
      // Both sides EPSG codes: the grid, as cs2cs takes it; --shift still chooses.
      {{"-f", "EPSG:31466", "-t", "EPSG:4258"},
       "2571686.387 5540758.788\n",
       "49.99884307 6.99923869\n"},
      {{"-f", "EPSG:31466", "-t", "EPSG:4258", "--shift", "helmert"},
       "2571686.387 5540758.788\n",
       "49.99885045 6.99924772\n"},
      {{"-f", "EPSG:31466", "-t", "gps"}, "2571686.387 5540758.788\n", "49.99885045 6.99924772\n"},
      {{"-f", "gk", "-t", "geo", "--decimal-comma", "--sep", ";", "-p", "6"},
       "2571686.387 5540758.788 112.5\n",
       "50,000000;7,000000;112,500000\n"},
      {{"-f", "geo", "-t", "gps", "--decimal-comma", "--dms", "-p", "2"},
       "50 7\n",
       "49°59'55,86\"N 6°59'57,29\"E\n"},
      {{"-f", "geo", "-t", "utm", "--decimal-comma", "-p", "0"}, "50 7\n", "32 356614 5540421\n"},
      {{"-f", "geo", "-t", "xyz", "--decimal-comma", "--sep", "tab"},
       "50 7\n",
       "4076747,720\t500561,679\t4862294,250\n"},
      // A cadastral office's file: its header line through, the decimal commas read and written.
      {{"-f", "gk", "-t", "gps", "--id", "--header", "1", "--sep", ";", "--decimal-comma"},
       "Punkt;Rechtswert;Hochwert\nP1;2571686,387;5540758,788\n",
       "Punkt;latitude;longitude\nP1;49,99885045;6,99924772\n"},
      {{"-f", "gk", "-t", "gps", "--header", "2", "--crlf"},
       "Rechtswert Hochwert\n50 7\n2571686.387 5540758.788\n",
       "latitude longitude\r\n50 7\r\n49.99885045 6.99924772\r\n"},
      {{"-f", "geo", "-t", "gk", "--header", "3"}, "a\nb\n", "a\nb\n"},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.input);
    const Converted run = Convert(c.args, c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.output);
  }
  // What a code fixes, a line cannot leave: another strip. A Hochwert first, as cs2cs writes
  // these codes, is told as such.
  const RunCase refused[] = {
      {{"-f", "EPSG:31466", "-t", "geo"},
       "3571686.387 5540758.788\n",
       "vermatik-convert: -:1: Rechtswert 3571686.387 lies in strip 3, not in the input's strip "
       "2\n"},
      {{"-f", "EPSG:31467", "-t", "EPSG:25832"},
       "5552701 3477276\n",
       "vermatik-convert: -:1: Rechtswert 5552701 and Hochwert 3477276 look swapped: the input's "
       "strip 3 is in the second column's millions; write the Rechtswert first (3477276 "
       "5552701), or give --epsg-axes for EPSG's order\n"},
      {{"-f", "EPSG:31467", "-t", "EPSG:25832", "--epsg-axes"},
       "3477276 5552701\n",
       "vermatik-convert: -:1: Rechtswert 5552701 and Hochwert 3477276 look swapped: the input's "
       "strip 3 is in the first column's millions; write the Hochwert first, as --epsg-axes "
       "reads them (5552701 3477276)\n"},
      {{"-f", "EPSG:4647", "-t", "EPSG:25832"},
       "33110048.684 5608687.542\n",
       "vermatik-convert: -:1: easting 33110048.68 lies in UTM zone 33, not in the input's zone "
       "32\n"},
  };
  for (const RunCase& c : refused) {
    const Converted run = Convert(c.args, c.input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "* *\n");
    EXPECT_EQ(run.err, std::string(c.output) + "vermatik-convert: 1 of 1 line failed\n");
  }
}

class ConverterHeader : public ScratchDirTest {};

// The header lines of each file, not only of the first; line numbers count them.
TEST_F(ConverterHeader, EachInputKeepsItsOwnHeader) {
  WriteBytes("a.txt", "Breite Laenge\n50 7\n");
  WriteBytes("b.txt", "Breite Laenge\n95 7\n48 9\n");
  const Converted run = Convert({"-f", "geo", "-t", "gk", "--header", "1", "a.txt", "-", "b.txt"},
                                "Breite Laenge\n48 9\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "Rechtswert Hochwert\n2571686.387 5540758.788\nRechtswert Hochwert\n"
            "3500000.000 5317885.232\nRechtswert Hochwert\n* *\n3500000.000 5317885.232\n");
  EXPECT_EQ(run.err,
            "vermatik-convert: b.txt:2: latitude 95 is beyond 90 degrees\n"
            "vermatik-convert: 1 of 7 lines failed\n");
}

}  // namespace
}  // namespace vermatik
