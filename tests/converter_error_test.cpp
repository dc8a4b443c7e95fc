// Lines that cannot be converted keep their place (* * in the number columns, the text
// after them passed through) and are named on standard error; usage errors and files that
// cannot be read end the run with status 2 and one line.

#include <gtest/gtest.h>
#include <sched.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "converter/line_converter.h"
#include "converter/options.h"
#include "engine/beta2007_grid.h"
#include "engine/conversion_error.h"
#include "tests/converter_run_support.h"
#include "tests/scratch_dir.h"

namespace vermatik {
namespace {

// Feeds the converter bad lines, bad arguments, unreadable files and long inputs, and compares
// exit status, standard output and standard error with exact expectations. Convert takes arguments
// and an input text and returns all three; tables of cases drive it, and the line cases also go
// straight through ParseArguments and LineConverter. Status 1 goes with lines that failed while
// the others were converted, status 2 with runs that write no output. The long inputs are checked
// against text built in step with them, against a short run, or against the same run held to one
// core by ConvertOnOneCore.
struct LineErrorCase {
  // Views into string literals, which live as long as the program. The same list goes to Convert
  // and to ParseArguments.
  std::vector<std::string_view> args;
  // Ends in its own LF, because the input is built by plain concatenation. It must suit the case's
  // arguments: with --id it starts with a name, as in "P1 50 7".
  const char* good;  // a line that converts
  // Must end in exactly one LF: the direct call further down cuts off one character to get the
  // bare line.
  const char* input;
  // Compared with its LF. There is one star for each number column, so the count follows the case:
  // two for geo to gk, three for gps to utm, and three again when gk input brings a third number
  // (the 12 before A). A token that cannot be read stays in the text with all that follows it: "48
  // abc Kirche" gives "* * abc Kirche". Numbers that were read but refused are gone: "95 7 Turm"
  // gives "* * Turm".
  const char* output;
  // Used twice, inside the program's message and bare as the fault's reason, so it holds neither
  // the prefix nor a line end.
  const char* message;   // on standard error, after "vermatik-convert: -:2: "
  // Not to be read off the wording: 3100000 as gk input is refused for its longitude, yet the kind
  // is kRechtswert, while a longitude too far off in geo input is kLaenge.
  ConversionError kind;  // what the converter's fault names to correct
};

TEST(ConverterErrors, FailedLinesKeepTheirPlace) {
  // Shared by the cases that need no further option; the others spell out their own list.
  const std::vector<std::string_view> geoGk = {"-f", "geo", "-t", "gk"};
  // A good line before and after: the failed one is line 2, the others convert.
  const LineErrorCase cases[] = {
      {geoGk, "50 7\n", "48\n", "* *\n", "not enough numbers: 2 needed, 1 found",
       ConversionError::kLine},
      {geoGk, "50 7\n", "Kirche\n", "* * Kirche\n", "not a number: \"Kirche\"",
       ConversionError::kLine},
      {geoGk, "50 7\n", "48 abc Kirche\n", "* * abc Kirche\n", "not a number: \"abc\"",
       ConversionError::kLine},
      {geoGk, "50 7\n", "48 11.5x\n", "* * 11.5x\n",
       "a unit or letters fixed to a number: \"11.5x\" (write numbers alone; text after them, "
       "set apart, passes through)",
       ConversionError::kLine},
      {geoGk, "50 7\n", "48 nan\n", "* * nan\n", "not a number: \"nan\"", ConversionError::kLine},
      {geoGk, "50 7\n", "1e999 11\n", "* * 1e999 11\n", "not a finite number: \"1e999\"",
       ConversionError::kLine},
      {geoGk, "50 7\n", "95 7 Turm\n", "* * Turm\n", "latitude 95 is beyond 90 degrees",
       ConversionError::kBreite},
      {{"-f", "geo", "-t", "gk", "--strip", "3"},
       "50 7\n",
       "50 400 Turm\n",
       "* * Turm\n",
       "longitude 40 is 31 degrees from the central meridian of strip 3 (9); it holds to 4.5",
       ConversionError::kLaenge},
      {{"-f", "geo", "-t", "gk", "--strip", "2"},
       "50 7\n",
       "40 -4 Madrid\n",
       "* * Madrid\n",
       "longitude -4 is 10 degrees from the central meridian of strip 2 (6); it holds to 4.5",
       ConversionError::kLaenge},
      {geoGk, "50 7\n", "48 75 N 11 E\n", "* * 48 75 N 11 E\n",
       "minutes and seconds must be from 0 to below 60: \"48\"", ConversionError::kLine},
      {geoGk, "50 7\n", "48 W 11 E\n", "* * 48 W 11 E\n",
       "hemisphere letter W does not belong to a latitude (N or S)", ConversionError::kLine},
      {geoGk, "50 7\n", "-48 S 11 E\n", "* * -48 S 11 E\n",
       "a sign and a hemisphere letter together: \"-48\"", ConversionError::kLine},
      {{"-f", "geo", "-t", "gk", "--id"},
       "P1 50 7\n",
       "P9 48\n",
       "P9 * *\n",
       "not enough numbers: 2 needed, 1 found",
       ConversionError::kLine},
      {{"-f", "gk", "-t", "geo"},
       "3500000 5317885.233\n",
       "571686.387 5540758.788\n",
       "* *\n",
       "Rechtswert 571686.387 is no Gauss-Krueger easting: no strip number (1 to 120) in its "
       "millions",
       ConversionError::kRechtswert},
      {{"-f", "gk", "-t", "geo"},
       "3500000 5317885.233\n",
       "-1500000 5317885.233 12 A\n",
       "* * * A\n",
       "Rechtswert -1500000 is no Gauss-Krueger easting: no strip number (1 to 120) in its "
       "millions",
       ConversionError::kRechtswert},
      {{"-f", "utm", "-t", "gps"},
       "32 477276.21 5552701.13\n",
       "61 477276.21 5552701.13\n",
       "* *\n",
       "UTM zone 61 is not a whole number from 1 to 60",
       ConversionError::kZone},
      {{"-f", "utm", "-t", "gps", "--zone-prefix"},
       "32477276.21 5552701.13\n",
       "477276.21 5552701.13\n",
       "* *\n",
       "easting 477276.21 carries no UTM zone (1 to 60) in its millions",
       ConversionError::kZone},
      {{"-f", "utm", "-t", "gps", "--zone-prefix"},
       "60500000 5000000\n",
       "61500000 5000000\n",
       "* *\n",
       "easting 61500000 carries no UTM zone (1 to 60) in its millions",
       ConversionError::kZone},
      {{"-f", "xyz", "-t", "geo"},
       "4076747.720 500561.679 4862294.250\n",
       "1 2\n",
       "* * *\n",
       "not enough numbers: 3 needed, 2 found",
       ConversionError::kLine},
      // Outside a projection's domain, either way.
      {{"-f", "geo", "-t", "gk", "--strip", "3"},
       "50 7\n",
       "0 13.499\n",
       "* *\n",
       "the Rechtswert would leave the million of strip 3 (more than 500 km from its central "
       "meridian)",
       ConversionError::kLaenge},
      {{"-f", "geo", "-t", "gk", "--strip", "3"},
       "50 7\n",
       "0.90166390360039 13.48802480617257\n",
       "* *\n",
       "the value would be written as one of the next million (write more decimals)",
       ConversionError::kRechtswert},
      {{"-f", "gk", "-t", "geo"},
       "3500000 5317885.233\n",
       "3100000 5317885\n",
       "* *\n",
       "longitude 3.651339458 is 5.348660542 degrees from the central meridian of strip 3 (9); "
       "it holds to 4.5",
       ConversionError::kRechtswert},
      {{"-f", "gps", "-t", "utm", "--zone", "32"},
       "50 7\n",
       "0 16\n",
       "* * *\n",
       "the easting would leave the million of UTM zone 32 (more than 500 km from its central "
       "meridian)",
       ConversionError::kLaenge},
      {{"-f", "gps", "-t", "utm", "--zone", "32"},
       "50 7\n",
       "50 16.5\n",
       "* * *\n",
       "longitude 16.5 is 7.5 degrees from the central meridian of UTM zone 32 (9); it holds to 7",
       ConversionError::kLaenge},
      // UTM's hemisphere and band, checked.
      {{"-f", "utm", "-t", "gps"},
       "32 477276.21 5552701.13\n",
       "34 259583 -3754111\n",
       "* *\n",
       "northing -3754111 is negative: south of the equator write the zone with s (34s) and the "
       "northing from 10000000",
       ConversionError::kNorthing},
      {{"-f", "utm", "-t", "gps"},
       "32 477276.21 5552701.13\n",
       "34S 259583 6245888\n",
       "* *\n",
       "UTM zone 34S: S is the southern hemisphere as well as latitude band S (32 to 40 N); write "
       "34s for the south, or the zone alone in the north",
       ConversionError::kZone},
      {{"-f", "utm", "-t", "gps"},
       "32 477276.21 5552701.13\n",
       "32T 477276.21 5552701.13\n",
       "* *\n",
       "the position (latitude 50.12611365) is not in latitude band T (40 to 48)",
       ConversionError::kZone},
      {{"-f", "utm", "-t", "gps"},
       "32 477276.21 5552701.13\n",
       "32 I 477276.21 5552701.13\n",
       "* *\n",
       "UTM zone letter I is neither a hemisphere (n, s) nor a latitude band (C to X)",
       ConversionError::kZone},
      {{"-f", "utm", "-t", "gps"},
       "32 477276.21 5552701.13\n",
       "34s 259583 10000001\n",
       "* *\n",
       "northing 10000001 lies north of the equator, beyond the southern hemisphere's 10000000",
       ConversionError::kNorthing},
      {{"-f", "geo", "-t", "gps", "--shift", "beta2007"},
       "50 7\n",
       "60 2 Oslo\n",
       "* * Oslo\n",
       "outside the BeTA2007 grid (60 2)",
       ConversionError::kOutsideGrid},
      {{"-f", "gps", "-t", "gk", "--shift", "beta2007"},
       "50 7\n",
       "40 -4 Madrid\n",
       "* * Madrid\n",
       "outside the BeTA2007 grid (40 -4)",
       ConversionError::kOutsideGrid},
  };
  // Filled by Open when there is no grid, and shown by the assertion after it.
  std::string gridError;
  // One grid serves all cases. It is lent as a plain pointer to each LineConverter below, so it
  // has to outlive the loop.
  const std::unique_ptr<Beta2007Grid> grid = Beta2007Grid::Open(gridError);
  ASSERT_TRUE(grid) << gridError;
  for (const LineErrorCase& c : cases) {
    // All cases fail on the same source lines, so the input is what tells them apart in a report.
    SCOPED_TRACE(c.input);
    const std::string input = std::string(c.good) + c.input + c.good;
    const Converted run = Convert(c.args, input);
    // One failed line is enough for status 1, although two of three were converted.
    EXPECT_EQ(run.status, 1);
    // Splits after each LF and keeps it, so that a missing or doubled line end shows in the
    // comparison. "a\nb\n" gives "a\n" and "b\n"; text after the last LF would be dropped.
    const auto lines = [](const std::string& text) {
      std::vector<std::string> l;
      std::size_t start = 0;
      // The search resumes one past the LF just found; end is assigned in the condition, before
      // the body reads it.
      for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        l.push_back(text.substr(start, end - start + 1));
      }
      return l;
    };
    const std::vector<std::string> out = lines(run.out);
    // Has to stop the test here, since the checks below index up to out[2].
    ASSERT_EQ(out.size(), 3u) << run.out;
    EXPECT_EQ(out[1], c.output);
    // The same good line on both sides must give the same bytes, so a failure may not leave
    // anything behind that changes the next line.
    EXPECT_EQ(out[0], out[2]);
    // Two failed lines "* *" would be equal as well; a digit rules that pair out.
    EXPECT_NE(out[0].find_first_of("0123456789"), std::string::npos);
    // The whole of standard error is compared, so a second message for the same line would fail
    // too.
    EXPECT_EQ(run.err, std::string("vermatik-convert: -:2: ") + c.message +
                           "\nvermatik-convert: 1 of 3 lines failed\n");
    // The same line in the process: the fault's reason is the message, tied to one kind.
    std::string error;
    const std::optional<ConverterOptions> options = ParseArguments(c.args, error);
    // Dereferencing options below needs a value; error says why there is none.
    ASSERT_TRUE(options) << error;
    std::string line(c.input);
    // Convert takes the line without its end: "48\n" becomes "48".
    line.pop_back();
    std::string written;
    // The grid is passed in every case, also where the arguments name no shift. The text in
    // written is not compared, as the output was checked above.
    const ConversionFault fault = LineConverter(*options, grid.get()).Convert(line, written);
    EXPECT_EQ(fault.reason, c.message);
    EXPECT_EQ(fault.kind, c.kind);
  }
}

struct UsageCase {
  std::vector<std::string_view> args;
  // The bare message: the test puts the program's name before it and the pointer to --help after
  // it.
  const char* message;
};

TEST(ConverterErrors, UsageErrorsEndWithStatusTwoAndOneLine) {
  // Several rows sit right at a bound: -p 18 is one past 17, --zone 0 one below 1, EPSG:31470 one
  // past the range 31466-31469. For mgrs the bound of -p is 11, so 12 is refused there although
  // other outputs take up to 17.
  const UsageCase cases[] = {
      {{}, "both -f/--from and -t/--to are needed"},
      {{"-f", "geo"}, "both -f/--from and -t/--to are needed"},
      {{"EPSG:4326"}, "both -f/--from and -t/--to are needed"},
      {{"-f", "geo", "EPSG:4326", "EPSG:25832"}, "both -f/--from and -t/--to are needed"},
      {{"EPSG:4326", "EPSG:1"},
       "unknown system \"EPSG:1\" (geo, gps, gk, utm, xyz, xyz-gps, mgrs; wgs84, etrs89, dhdn; "
       "EPSG:3857, 4258, 4314, 4326, 4647, 4936-4937, 4978-4979, 5650, 5676-5680, 25828-25838, "
       "31466-31469, 32601-32660, 32701-32760)"},
      // A mistyped option names the nearest; cs2cs's and GeoConvert's letters name ours.
      {{"-f", "geo", "-t", "gk", "--precission", "2"},
       "unknown option --precission; did you mean --precision?"},
      {{"-f", "geo", "-t", "gk", "--zone-perfix"},
       "unknown option --zone-perfix; did you mean --zone-prefix?"},
      {{"-f", "geo", "-t", "gk", "--colums=3,4"},
       "unknown option --colums=3,4; did you mean --columns?"},
      {{"-f", "geo", "-t", "gk", "--dec"}, "unknown option --dec; did you mean --decimal-comma?"},
      {{"-f", "geo", "-t", "gk", "-d", "2"},
       "unknown option -d; did you mean -p (cs2cs's -d, the decimals)?"},
      {{"-f", "geo", "-t", "gk", "-w"},
       "unknown option -w; did you mean --lonlat (GeoConvert's -w, longitude first)?"},
      {{"-f", "geo", "-t", "gk", "--xyzzy"}, "unknown option --xyzzy"},
      {{"-f", "geo", "-t", "gk", "-x"}, "unknown option -x"},
      {{"-f", "wgs", "-t", "gk"},
       "unknown system \"wgs\" (geo, gps, gk, utm, xyz, xyz-gps, mgrs; wgs84, etrs89, dhdn; "
       "EPSG:3857, 4258, 4314, 4326, 4647, 4936-4937, 4978-4979, 5650, 5676-5680, 25828-25838, "
       "31466-31469, 32601-32660, 32701-32760)"},
      {{"-f", "EPSG:31470", "-t", "gk"},
       "unknown system \"EPSG:31470\" (geo, gps, gk, utm, xyz, xyz-gps, mgrs; wgs84, etrs89, "
       "dhdn; EPSG:3857, 4258, 4314, 4326, 4647, 4936-4937, 4978-4979, 5650, 5676-5680, "
       "25828-25838, 31466-31469, 32601-32660, 32701-32760)"},
      {{"-f", "geo", "-t", "gk", "--sep", ",", "--decimal-comma"},
       "--decimal-comma needs a separator without a comma (--sep ';')"},
      {{"-f", "geo", "-t", "gk", "--sep", " , ", "--decimal-comma"},
       "--decimal-comma needs a separator without a comma (--sep ';')"},
      {{"-f", "geo", "-t", "gk", "--header", "-1"},
       "option --header takes a whole number from 0 to 1000000000, not \"-1\""},
      {{"-f", "geo", "-t", "mgrs", "-p", "12"},
       "-p takes 0 to 11 digits for mgrs (5: 1 m, 1: 10 km, 0: the 100 km square, 11: a "
       "micrometre)"},
      {{"-f", "geo", "-t", "gk", "--epsg-axes"}, "--epsg-axes needs an EPSG code"},
      {{"-f", "EPSG:4326", "-t", "EPSG:31467", "--epsg-axes", "--lonlat"},
       "--epsg-axes and --lonlat exclude each other (EPSG's order is latitude first)"},
      {{"-f", "geo", "-t", "EPSG:31467", "--strip", "4"},
       "--strip and an EPSG code's strip exclude each other"},
      {{"-f", "geo", "-t", "EPSG:31467", "--neighbour"},
       "--neighbour and an EPSG code's strip exclude each other"},
      {{"-f", "geo", "-t", "EPSG:25832", "--zone", "33"},
       "--zone and an EPSG code's zone exclude each other"},
      {{"-f", "EPSG:25832", "-t", "geo", "--zone-prefix"},
       "--zone-prefix and an EPSG code's zone exclude each other"},
      {{"-f", "geo", "-t", "gk", "--frobnicate"}, "unknown option --frobnicate"},
      {{"-f", "geo", "-t", "gk", "-x"}, "unknown option -x"},
      {{"-f", "geo", "-t"}, "option -t needs a value"},
      {{"-f", "geo", "-t", "gk", "--shift", "molodensky"},
       "unknown shift \"molodensky\" (helmert, beta2007)"},
      {{"-f", "geo", "-t", "gk", "-p", "18"},
       "option -p takes a whole number from 0 to 17, not \"18\""},
      {{"-f", "geo", "-t", "gk", "--strip", "2.5"},
       "option --strip takes a whole number from 1 to 120, not \"2.5\""},
      {{"-f", "geo", "-t", "utm", "--zone", "0"},
       "option --zone takes a whole number from 1 to 60, not \"0\""},
      {{"-f", "geo", "-t", "gk", "--km=yes"}, "option --km takes no value"},
      {{"-f", "geo", "-t", "gk", "--zone", "32"}, "--zone needs utm as output"},
      {{"-f", "geo", "-t", "gps", "--km"}, "--km needs gk as input or output"},
      {{"-f", "geo", "-t", "gk", "--dms"}, "--dms needs geo or gps as output"},
      {{"-f", "geo", "-t", "gk", "--strip", "3", "--neighbour"},
       "--neighbour and --strip exclude each other"},
      {{"-f", "gk", "-t", "xyz", "--lonlat"}, "--lonlat needs geo or gps as input or output"},
      {{"-f", "geo", "-t", "gk", "--sep", ""}, "option --sep needs a non-empty separator"},
      {{"-f", "geo", "-t", "gk", "--sep", "\n"}, "option --sep takes no line end"},
  };
  for (const UsageCase& c : cases) {
    // The message names the row, because the argument list may be empty, as in the first one.
    SCOPED_TRACE(c.message);
    // The input is a line that geo to gk converts, so an empty output comes from the arguments and
    // not from the line.
    const Converted run = Convert(c.args, "50 7\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              std::string("vermatik-convert: ") + c.message + " (see vermatik-convert --help)\n");
  }
}

// Supplies WriteBytes and the directory that the bare file names below refer to. It needs a suite
// name of its own, because GoogleTest does not let TEST and TEST_F share one.
class ConverterFiles : public ScratchDirTest {};

TEST_F(ConverterFiles, FilesInOrderStandardInputAsDashAndAMissingFile) {
  WriteBytes("a.txt", "50 7\n");
  WriteBytes("b.txt", "48\n48 9\n");
  // Standard input stands between the two files, and its line carries an x so that its place in
  // the output can be seen. With -p 0 the values are rounded to whole metres: 5540758.788 becomes
  // 5540759.
  Converted run = Convert({"-f", "geo", "-t", "gk", "-p", "0", "a.txt", "-", "b.txt"}, "50 7 x\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "2571686 5540759\n2571686 5540759 x\n* *\n3500000 5317885\n");
  // Line numbers start again with each file, while the closing count runs over all sources: 1 + 1
  // + 2 lines.
  EXPECT_EQ(run.err,
            "vermatik-convert: b.txt:1: not enough numbers: 2 needed, 1 found\n"
            "vermatik-convert: 1 of 4 lines failed\n");

  // Nothing is written when any file is missing.
  run = Convert({"-f", "geo", "-t", "gk", "a.txt", "missing.txt"}, "");
  // The readable a.txt comes first, so the empty output below shows that the missing file is found
  // before a line is written.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "vermatik-convert: cannot open missing.txt: No such file or directory\n");

  // Nor when one is a directory, which opens but cannot be read.
  std::filesystem::create_directory("dir");
  // Again the good file stands first and must leave no output.
  run = Convert({"-f", "geo", "-t", "gk", "a.txt", "dir"}, "");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "vermatik-convert: cannot open dir: Is a directory\n");
}

TEST(ConverterErrors, AnOverlongLineFailsAloneAndMemoryStaysBounded) {
  // 3 << 20 is 3145728 bytes, three times the limit of 1 MiB, with no line end inside. The short
  // line after it shows that reading picks up again at the next LF.
  std::string input = "50 7\n" + std::string(3 << 20, '1') + "\n48 9\n";
  const Converted run = Convert({"-f", "geo", "-t", "gk", "-p", "0"}, input);
  EXPECT_EQ(run.status, 1);
  // The overlong line leaves only the stars; none of its text is passed through.
  EXPECT_EQ(run.out, "2571686 5540759\n* *\n3500000 5317885\n");
  EXPECT_EQ(run.err,
            "vermatik-convert: -:2: line longer than 1 MiB\n"
            "vermatik-convert: 1 of 3 lines failed\n");
}

// Long inputs are converted in pieces, side by side: every line still comes out in its place
// and every message in its order.
TEST(ConverterErrors, ManyLinesKeepTheirOrder) {
  std::string input;
  std::string expectedOut;
  std::string expectedErr;
  for (int n = 1; n <= 30000; ++n) {
    const std::string name = std::to_string(n);
    // Every 997th line fails, up to 29910, which makes the 30 of the closing message. The failures
    // are thus spread over the whole input.
    if (n % 997 == 0) {
      // The number in the text ties each failed line to its place, both in the output and in its
      // message.
      input += "x" + name + "\n";
      expectedOut += "* * x" + name + "\n";
      expectedErr += "vermatik-convert: -:" + name + ": not a number: \"x" + name + "\"\n";
    } else {
      // The input line ends in CR LF and the expected one in LF, so a CR left on the name would
      // show up.
      input += "50 7 P" + name + "\r\n";
      expectedOut += "2571686.387 5540758.788 P" + name + "\n";
    }
  }
  const Converted run = Convert({"-f", "geo", "-t", "gk"}, input);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out == expectedOut);  // not printed: too long
  // Messages are expected in line order, whichever piece of the input is finished first.
  EXPECT_EQ(run.err, expectedErr + "vermatik-convert: 30 of 30000 lines failed\n");
}

// Through the grid, which every worker shares, long inputs come out as a short one does.
TEST(ConverterErrors, ManyLinesThroughTheGrid) {
  // The expected text comes from the converter itself: this test compares a long run with a short
  // one and does not pin the coordinates.
  const Converted one = Convert({"-f", "gps", "-t", "gk", "--shift", "beta2007"}, "50 7\n");
  // Without a good short run, one.out would be no measure for the long one.
  ASSERT_EQ(one.status, 0) << one.err;
  std::string input;
  std::string expectedOut;
  std::string expectedErr;
  for (int n = 1; n <= 20000; ++n) {
    // Fails at 1500, 3000 and so on up to 19500, 13 times in all.
    if (n % 1500 == 0) {
      input += "60 2\n";
      expectedOut += "* *\n";
      expectedErr += "vermatik-convert: -:" + std::to_string(n) +
                     ": outside the BeTA2007 grid (60 2)\n";
    } else {
      input += "50 7\n";
      expectedOut += one.out;
    }
  }
  const Converted run = Convert({"-f", "gps", "-t", "gk", "--shift", "beta2007"}, input);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out == expectedOut);  // not printed: too long
  EXPECT_EQ(run.err, expectedErr + "vermatik-convert: 13 of 20000 lines failed\n");
}

// The thread held to one core while it converts (a run under taskset): the converter then
// works without worker threads, straight from the reader.
Converted ConvertOnOneCore(const std::vector<std::string_view>& args, std::string_view input) {
  // Keeps the thread's own set of cores, to be put back at the end.
  cpu_set_t all;
  CPU_ZERO(&all);
  // The 0 stands for the calling thread. ADD_FAILURE with a return is used because GoogleTest's
  // ASSERT macros work only in functions that return void.
  if (sched_getaffinity(0, sizeof all, &all) != 0) {
    ADD_FAILURE() << "no affinity";
    return {};
  }
  // Takes the first core the thread may use and not simply core 0, which the set may lack: with
  // cores 2 and 3 allowed, first becomes 2. The search ends because a thread's set holds at least
  // one core.
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  // Has to come before Convert, since threads and processes started from here inherit the set that
  // holds at that moment.
  EXPECT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  Converted run = Convert(args, input);
  // Without this the tests that follow would stay on one core, and comparing workers with one core
  // would compare like with like.
  EXPECT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  return run;
}

// On one core every line, message and status comes out as with the workers: failed lines
// between good ones across many chunks, an overlong line, a file that cannot be read.
TEST_F(ConverterFiles, OneCoreGivesTheSameBytes) {
  // Built once and used by two cases; the second adds --crlf and a separator.
  std::string many;
  for (int n = 1; n <= 30000; ++n) {
    many += n % 997 == 0 ? "x" + std::to_string(n) + "\n" : "50 7 P" + std::to_string(n) + "\r\n";
  }
  // The second line fails, so this file adds a message each time it is read. One case names it
  // twice, around standard input.
  WriteBytes("a.txt", "50 7\n48\n");
  std::filesystem::create_directory("dir");
  // The input is an owned string, because two of the texts are put together at run time; the
  // arguments can stay views of literals.
  const struct {
    std::vector<std::string_view> args;
    std::string input;
  } cases[] = {
      {{"-f", "geo", "-t", "gk"}, many},
      {{"-f", "geo", "-t", "gk", "--crlf", "--sep", ";"}, many},
      {{"-f", "geo", "-t", "gk", "-p", "0"}, "50 7\n" + std::string(3 << 20, '1') + "\n48 9\n"},
      {{"-f", "geo", "-t", "gk", "a.txt", "-", "a.txt"}, "50 7 x\n48 Kirche\n"},
      {{"-f", "geo", "-t", "gk", "a.txt", "dir"}, ""},
  };
  for (const auto& c : cases) {
    // Runs first, with the thread's usual cores, and sets the measure for the run on one core.
    const Converted workers = Convert(c.args, c.input);
    const Converted one = ConvertOnOneCore(c.args, c.input);
    // The last argument serves as the label and differs in every row: gk, ";", 0, a.txt, dir.
    EXPECT_EQ(one.status, workers.status) << c.args.back();
    EXPECT_TRUE(one.out == workers.out) << c.args.back();  // not printed: too long
    EXPECT_EQ(one.err, workers.err) << c.args.back();
    // Each case is meant to report something; without this, two runs that both stayed silent would
    // pass as equal.
    EXPECT_NE(one.err, "");
  }
}

// The input goes to the workers in blocks cut at line ends: whatever end a line has and
// wherever it falls against the blocks and the reader's buffer, every line, message, line
// number and header line comes out as from the same lines ended by LF alone. A first line
// longer by 0 to 23 bytes moves the later line ends across the edges.
TEST(ConverterErrors, LineEndsOnEveryBlockEdgeChangeNothing) {
  for (int shift = 0; shift < 24; ++shift) {
    std::string mixed = "# " + std::string(static_cast<std::size_t>(shift), '-');
    // Copied before mixed gets its CR LF, so that plain ends in LF alone.
    std::string plain = mixed + "\n";
    mixed += "\r\n";
    // Starts from the same value for every shift: the sequence of line ends stays the same and
    // only its position in the input moves.
    unsigned state = 12345;
    for (int n = 1; n <= 40000; ++n) {
      // Unsigned arithmetic wraps by definition, so the sequence is the same on every run. From
      // 12345 the first step gives 3554416254 where unsigned has 32 bits.
      state = state * 1103515245 + 12345;
      // Never empty, so a lone CR is never followed directly by an LF that would turn two line
      // ends into one.
      const std::string line = n % 911 == 0 ? "x" + std::to_string(n)
                                            : "50 7 P" + std::to_string(n);
      const char* ends[] = {"\n", "\r\n", "\r"};
      mixed += line + ends[(state >> 16) % 3];
      plain += line + "\n";
    }
    SCOPED_TRACE(shift);
    // The second list adds --header 3. A CR LF taken for two line ends would shift both the reach
    // of the header and the line numbers in the messages.
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"-f", "geo", "-t", "gk"},
          std::vector<std::string_view>{"-f", "geo", "-t", "gk", "--header", "3"}}) {
      // The LF input through the same arguments is the measure, so the test asks for equal results
      // and not for particular coordinates.
      const Converted expected = Convert(args, plain);
      // With workers the input is cut into blocks, on one core it comes straight from the reader;
      // both ways have to recognise a CR LF that is split by an edge.
      for (const bool oneCore : {false, true}) {
        const Converted run = oneCore ? ConvertOnOneCore(args, mixed) : Convert(args, mixed);
        EXPECT_EQ(run.status, expected.status);
        EXPECT_TRUE(run.out == expected.out) << oneCore;  // not printed: too long
        EXPECT_EQ(run.err, expected.err);
      }
    }
  }
}

}  // namespace
}  // namespace vermatik
