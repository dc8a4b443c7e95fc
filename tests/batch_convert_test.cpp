/*
 * Runs the batch conversion end to end on small files in a scratch directory. A test writes the
 * input, sets the program-wide State() where it needs other settings, calls Run and compares the
 * output file, the console text, the outcome and the beeps. Expected data lines mostly come from
 * the same projection and formatter the program offers, so these tests pin reading, layout and
 * error handling; the header test also holds the projection to figures from PROJ. Output files are
 * compared as bytes in code page 1252, while standard error is expected in UTF-8.
 */
#include "batch/batch_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "batch/output_line.h"
#include "geodesy/gauss_krueger.h"
#include "state/coordinate_state.h"
#include "text/cp1252.h"
#include "text/date_text.h"
#include "text/messages.h"

#include "tests/scratch_dir.h"
#include "tests/support/positions.h"
#include "tests/support/recording_console.h"

namespace vermatik {
namespace {

// The tests use plain relative names such as Geo.dat and list ".", so they rely on the scratch
// directory being the current one.
class BatchConvertTest : public ScratchDirTest {
 protected:
  // State() outlives each test, so it is reset before the test as well as after. The reset brings
  // back Geo.dat and Gauss.dat as file names and switches header and echo on.
  void SetUp() override {
    ScratchDirTest::SetUp();
    ResetCoordinateState();
    SetConsole(&console_);
  }
  // console_ is a member of this fixture, so the program must let go of its address before the
  // fixture is destroyed.
  void TearDown() override {
    SetConsole(nullptr);
    ResetCoordinateState();
    ScratchDirTest::TearDown();
  }

  // The beep only counts. beeps_ adds up over all runs of one test, so a test that checks it calls
  // Run once.
  BatchOutcome Run() {
    return BatchConvert({.beep = [this] { ++beeps_; }});
  }

  // With both switches off, the output file holds data lines alone and the console holds nothing
  // but notices and errors. The next SetUp switches them on again.
  static void Quiet() {
    State().MitHeader = false;
    State().EchoOutput = false;
  }

  RecordingConsole console_;
  int beeps_ = 0;
};

// The data line the run writes for a position read as lat, lon degrees.
std::string DataLineFor(double lat, double lon) {
  // The ellipsoid is fixed to Bessel and does not follow State(); a test that changes the axes has
  // to build its expected line itself.
  const GaussKrueger grid =
      GeoToGaussKrueger(ToRadians(LatLonDegrees(lat, lon)), BesselEllipsoid, false);
  std::string line;
  FormatDataLine(grid.Rechtswert, grid.Hochwert, line);
  return line;
}

// Counts this process's open descriptors through Linux's /proc. The descriptor that reads the
// directory is counted too, so only the difference between two calls means anything.
std::size_t OpenDescriptors() {
  const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
  return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

// 3456123.4 m becomes 3456.1234 km, nine characters behind five blanks. The one string is used for
// all three calls, which shows that the formatters replace its contents instead of appending.
TEST(OutputLine, KilometresInTwoFieldsOfFourteen) {
  std::string line;
  FormatDataLine(3456123.4, 5678901.23, line);
  EXPECT_EQ(line, "     3456.1234     5678.9012");
  FormatDataLine(500000.0, -1234.56785, line);
  EXPECT_EQ(line, "      500.0000       -1.2346");
  FormatInvalidLine(line);
  EXPECT_EQ(line, "      ung\xFCltig      ung\xFCltig");
}

TEST_F(BatchConvertTest, HeaderTitlesAndEchoOnFileAndConsole) {
  WriteBytes("Geo.dat", "52.5 13.4\r\n");
  ASSERT_EQ(Run().status, BatchStatus::kDone);

  // 4595060.2569 / 5819301.8057 m from PROJ's tmerc on Bessel, central meridian 12 E.
  const std::string header =
      std::string("Vermatik File Conversion    Ver 25.02.2002|") +
      "Geographische Koordinaten (Grad) nach Gauss-Krueger (km), 3-Grad-Streifen|" +
      "Date:       " + TodayText() + "|Input File: Geo.dat||";
  auto withEnds = [](std::string text, std::string_view end) {
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at)) {
      text.replace(at, 1, end);
    }
    return text;
  };
  // The file has only the two result columns, each title 14 characters wide like the numbers below
  // it.
  EXPECT_EQ(ReadBytes("Gauss.dat"),
            withEnds(header + "     Rechts   "
                              "     Hoch     |     4595.0603     5819.3018|",
                     "\r\n"));
  // The console adds the two input columns. The three blanks between the title pairs stand above
  // the " > " of the data lines.
  EXPECT_EQ(console_.Text(),
            withEnds(header + "       Breite "
                              "       Laenge "
                              "   "
                              "     Rechts   "
                              "     Hoch     |"
                              "       52.5000       13.4000 >      4595.0603     5819.3018|",
                     "\n"));
  EXPECT_EQ(beeps_, 1);
  // 13.4 degrees east lies in strip 4 with its central meridian at 12 degrees, so the easting is 4
  // * 1000000 + 500000 plus an offset of about 95060 m.
  EXPECT_NEAR(State().Rechtswert, 4595060.2569, 1e-3);
  EXPECT_NEAR(State().Hochwert, 5819301.8057, 1e-3);
  // A batch run stores its grid values in the record but does not set the mark for a completed
  // conversion.
  EXPECT_FALSE(State().Gueltig);
}

// Switching the header off also removes the column titles from the console, even though the echo
// stays on.
TEST_F(BatchConvertTest, WithoutHeaderTheConsoleEchoesDataLinesOnly) {
  State().MitHeader = false;
  WriteBytes("Geo.dat", "52.5 13.4\r\n");
  Run();
  EXPECT_EQ(ReadBytes("Gauss.dat"), "     4595.0603     5819.3018\r\n");
  EXPECT_EQ(console_.Text(), "       52.5000       13.4000 >      4595.0603     5819.3018\n");
}

TEST_F(BatchConvertTest, ReadsTwoNumbersFromEveryLine) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::pair<double, double>> positions;
    std::string notices = "";  // on the console, echo off too
  };
  // The x's fill 253 places, so "52" takes places 254 and 255 and " 13" falls behind the limit.
  // The latitude is then glued to an "x" and the longitude is missing.
  const std::string longLine = std::string(253, 'x') + "52 13" + std::string(42, ' ');
  const std::string bothMissing =
      "Zeile 1: Breite fehlt, gilt als 0.0000\nZeile 1: L\xE4nge fehlt, gilt als 0.0000\n";
  // A first line without numbers, even in an empty file, still counts as position 0 0, while later
  // blank lines give no output. In "\03253" the octal escape ends after three digits, so the bytes
  // are Ctrl-Z followed by "53".
  const std::vector<Case> cases = {
      {"empty file", "", {{0, 0}}, bothMissing},
      {"first line empty", "\r\n52 13\r\n", {{0, 0}, {52, 13}}, bothMissing},
      {"later empty lines", "52 13\r\n\r\n \t\r\n53 14\r\n\r\n\r\n", {{52, 13}, {53, 14}}},
      {"text only", "Breite Laenge\r\n52 13\r\n", {{0, 0}, {52, 13}}, bothMissing},
      {"CR only", "52 13\r53 14\r", {{52, 13}, {53, 14}}},
      {"LF", "52 13\n53 14\n", {{52, 13}, {53, 14}}},
      {"LF, then empty lines", "52 13\n\n\n53 14\n\n", {{52, 13}, {53, 14}}},
      {"CR, LF and CR LF mixed",
       "52 13\r53 14\n54 15\r\n55 16",
       {{52, 13}, {53, 14}, {54, 15}, {55, 16}}},
      {"decimal commas", "48,5;11,25\r\n", {{48.5, 11.25}}},
      {"comma after a number",
       "48.5, 11.25\r\n",
       {{48.5, 0}},
       "Zeile 1: L\xE4nge fehlt, gilt als 0.0000\n"},
      {"plus skipped", "+33.9 18.4\r\n", {{33.9, 18.4}}},
      {"minus south", "-33.9 18.4\r\n", {{-33.9, 18.4}}},
      {"255 characters used",
       longLine + "\r\n53 14\r\n",
       {{52, 0}, {53, 14}},
       "Zeile 1: Breite direkt hinter \"x\", gilt als 52.0000\n"
       "Zeile 1: L\xE4nge fehlt, gilt als 0.0000\n"},
      {"Ctrl-Z ends the file", "52 13\r\n\03253 14\r\n", {{52, 13}}},
      {"Ctrl-Z within a line", "52 13\x1A 53 14\r\n", {{52, 13}}},
  };
  Quiet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Guards the padding above: the line has to run past the 255 characters that are read.
    ASSERT_EQ(longLine.size(), 300u);
    WriteBytes("Geo.dat", c.input);
    console_.Clear();
    // The run repeats its notices on standard error. They are caught and dropped here, as the next
    // test compares them.
    testing::internal::CaptureStderr();
    ASSERT_EQ(Run().status, BatchStatus::kDone);
    testing::internal::GetCapturedStderr();
    std::string expected;
    for (const auto& [lat, lon] : c.positions) expected += DataLineFor(lat, lon) + "\r\n";
    EXPECT_EQ(ReadBytes("Gauss.dat"), expected);
    EXPECT_EQ(console_.Text(), c.notices);
  }
}

// Where the lenient reading guesses, the output keeps the bytes it has always had, and the
// console and standard error say line by line which number was missing, cut or glued, and
// what it was taken as; a line read cleanly says nothing.
TEST_F(BatchConvertTest, GuessedNumbersAreNamedLineByLine) {
  struct Case {
    std::string line;
    std::pair<double, double> read;
    std::string notices;  // "Zeile 2: " and the rest, one per line
  };
  // N merely ends 48.5, but E can also open an exponent, as in 4.85E1; with no digits behind it
  // the whole number counts as 0. In "48.5,11.25" the latitude stops at the comma, which then
  // serves as the decimal sign of the longitude: ",11" is read as 0.11 and the second point ends
  // it. "\260" is the degree sign, so the minutes of the latitude end up as the longitude.
  const std::vector<Case> cases = {
      {"48.5 11.25E", {48.5, 0}, "L\xE4nge bei \"E\" abgeschnitten, gilt als 0.0000"},
      {"48.5N 11.25E",
       {48.5, 0},
       "Breite bei \"N\" abgeschnitten, gilt als 48.5000|"
       "L\xE4nge bei \"E\" abgeschnitten, gilt als 0.0000"},
      {"48.5, 11.25", {48.5, 0}, "L\xE4nge fehlt, gilt als 0.0000"},
      {"48.5,11.25", {48.5, 0.11}, "L\xE4nge direkt hinter der Breite, gilt als 0.1100"},
      {"48\26030'00\"N 11\26015'00\"E",
       {48, 30},
       "Breite bei \"\xB0\" abgeschnitten, gilt als 48.0000|"
       "L\xE4nge bei \"'\" abgeschnitten, gilt als 30.0000"},
      {"P1 48.5 11.25", {1, 48.5}, "Breite direkt hinter \"P\", gilt als 1.0000"},
      {"48.5 Nord", {48.5, 0}, "L\xE4nge fehlt, gilt als 0.0000"},
      // Read as meant: separators, signs, exponents, decimal commas, text after the numbers.
      {"48.5;11.25", {48.5, 11.25}, ""},
      {"48,5\t11,25", {48.5, 11.25}, ""},
      {"+48.5 -11.25", {48.5, -11.25}, ""},
      {"4.85E1 1.125e1", {48.5, 11.25}, ""},
      {"  48.5   11.25 M\xFCnchen", {48.5, 11.25}, ""},
  };
  Quiet();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    WriteBytes("Geo.dat", "52 13\r\n" + c.line + "\r\n");
    console_.Clear();
    testing::internal::CaptureStderr();
    ASSERT_EQ(Run().status, BatchStatus::kDone);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadBytes("Gauss.dat"),
              DataLineFor(52, 13) + "\r\n" + DataLineFor(c.read.first, c.read.second) + "\r\n");
    std::string console;
    std::string standardError;
    // Splits the notices at "|". For the last one find gives npos, which min turns into the
    // length, so from ends up past the end and the loop stops. An empty text runs it zero times
    // and expects silence.
    for (std::size_t from = 0; from < c.notices.size();) {
      const std::size_t to = std::min(c.notices.find('|', from), c.notices.size());
      const std::string notice = "Zeile 2: " + c.notices.substr(from, to - from);
      console += notice + "\n";
      // Standard error carries the same notice with the program and file name in front, in UTF-8
      // instead of 1252.
      standardError += "vermatik: Geo.dat: " + Cp1252ToUtf8(notice) + "\n";
      from = to + 1;
    }
    EXPECT_EQ(console_.Text(), console);
    EXPECT_EQ(err, standardError);
  }
}

// README's table of guessed lines: each line, alone in Geo.dat, gives the console lines shown.
TEST_F(BatchConvertTest, ReadmeGuessesPrintWhatTheReadmeSays) {
  const std::string readme = ReadBytes(VERMATIK_SOURCE_DIR "/README.md");
  const std::size_t table = readme.find("| Line | Console |\n|---|---|\n");
  ASSERT_NE(table, std::string::npos);
  Quiet();
  int rows = 0;
  // The table's first line is 18 characters and a line end, so table + 20 already lies in the
  // separator line, and the next line end leads to the first row. The loop stops at the first line
  // that does not begin with a code span.
  for (std::size_t at = readme.find('\n', table + 20) + 1; readme.compare(at, 3, "| `") == 0;
       at = readme.find('\n', at) + 1) {
    const std::string row = readme.substr(at, readme.find('\n', at) - at);
    SCOPED_TRACE(row);
    const std::size_t lineEnd = row.find("` | ");
    ASSERT_NE(lineEnd, std::string::npos);
    // The console cell: its code spans, one console line each.
    std::string expected;
    // The search starts behind the four characters of "` | ", so the closing backtick of the first
    // cell is not taken for an opening one.
    for (std::size_t open = row.find('`', lineEnd + 4); open != std::string::npos;) {
      const std::size_t close = row.find('`', open + 1);
      ASSERT_NE(close, std::string::npos);
      // The README is UTF-8, but the program reads and prints 1252, so both cells are converted.
      expected += Utf8ToCp1252(row.substr(open + 1, close - open - 1)) + "\n";
      open = row.find('`', close + 1);
    }
    WriteBytes("Geo.dat", Utf8ToCp1252(row.substr(3, lineEnd - 3)) + "\r\n");
    console_.Clear();
    testing::internal::CaptureStderr();
    ASSERT_EQ(Run().status, BatchStatus::kDone);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(console_.Text(), expected);
    ++rows;
  }
  // Without this count a changed table layout could end the loop early and the test would pass on
  // too few rows. Adding a row to the README's table means raising the number.
  EXPECT_EQ(rows, 6);
}

// The lines of the first indented block after `marker` in the README, their indentation
// taken off; a blank line inside the block belongs to it.
std::vector<std::string> ReadmeBlockAfter(const std::string& readme, const std::string& marker) {
  std::vector<std::string> block;
  const std::size_t at = readme.find(marker);
  if (at == std::string::npos) return block;
  std::size_t line = readme.find("\n    ", at);
  if (line == std::string::npos) return block;
  for (++line; line < readme.size(); line = readme.find('\n', line) + 1) {
    const std::string text = readme.substr(line, readme.find('\n', line) - line);
    if (text.starts_with("    ")) {
      block.push_back(text.substr(4));
    } else if (!text.empty() || !readme.substr(line + 1).starts_with("    ")) {
      break;
    } else {
      block.push_back("");
    }
  }
  return block;
}

// README's batch example: its Geo.dat gives its Gauss.dat, the date being the day of the run,
// and the console shows the echo's lines as the README begins them. Markdown cannot show the
// column titles' trailing blanks, so each line is compared without.
TEST_F(BatchConvertTest, ReadmeExampleGivesTheGaussDatShown) {
  const std::string readme = ReadBytes(VERMATIK_SOURCE_DIR "/README.md");
  const std::vector<std::string> geo = ReadmeBlockAfter(readme, "`Geo.dat`:\n");
  const std::vector<std::string> gauss =
      ReadmeBlockAfter(readme, "`Gauss.dat` after `vermatik FILECON`");
  std::vector<std::string> echo = ReadmeBlockAfter(readme, "console window, shows the same lines");
  ASSERT_EQ(geo.size(), 4u);
  // Six header lines, the blank one included, and one line for each of the four positions.
  ASSERT_EQ(gauss.size(), 10u);
  ASSERT_EQ(echo.size(), 4u);
  // The last line shown only says that more follows, so it is checked and then left out of the
  // comparison.
  ASSERT_EQ(echo.back(), "       ...");
  echo.pop_back();
  std::string input;
  for (const std::string& line : geo) input += line + "\r\n";
  WriteBytes("Geo.dat", input);
  testing::internal::CaptureStderr();
  ASSERT_EQ(Run().status, BatchStatus::kDone);
  testing::internal::GetCapturedStderr();
  std::string expected;
  for (const std::string& line : gauss) {
    expected += (line.starts_with("Date:") ? "Date:       " + TodayText() : line) + "\r\n";
  }
  const auto withoutTrailingBlanks = [](std::string text, const std::string& end) {
    // Removes one blank in front of a line end at a time until none is left, so runs of any length
    // disappear.
    for (std::size_t at; (at = text.find(" " + end)) != std::string::npos;) text.erase(at, 1);
    return text;
  };
  EXPECT_EQ(withoutTrailingBlanks(ReadBytes("Gauss.dat"), "\r\n"), expected);
  std::string echoed;
  for (const std::string& line : echo) echoed += line + "\n";
  // The README shows just part of the echo, so its lines need only occur in the console text, one
  // directly after the other.
  EXPECT_NE(withoutTrailingBlanks(console_.Text(), "\n").find(echoed), std::string::npos)
      << console_.Text();
}

// With the echo on, each notice follows the console line of what was read.
TEST_F(BatchConvertTest, NoticeFollowsTheEchoOfItsLine) {
  State().MitHeader = false;
  WriteBytes("Geo.dat", "48.5 11.25E\r\n");
  testing::internal::CaptureStderr();
  Run();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(console_.Text(), "       48.5000        0.0000 > " + DataLineFor(48.5, 0) +
                                 "\nZeile 1: L\xE4nge bei \"E\" abgeschnitten, gilt als 0.0000\n");
}

// The old output stays in place and no backup appears, so a missing input has to be noticed before
// the output is touched.
TEST_F(BatchConvertTest, MissingInputTouchesNoOutput) {
  WriteBytes("Gauss.dat", "old\r\n");
  const BatchOutcome outcome = Run();
  EXPECT_EQ(outcome.status, BatchStatus::kInputMissing);
  EXPECT_EQ(outcome.error, ENOENT);
  EXPECT_EQ(console_.Text(), "Datei nicht gefunden: Geo.dat\n");
  EXPECT_EQ(ReadBytes("Gauss.dat"), "old\r\n");
  EXPECT_FALSE(std::filesystem::exists("Gauss.bak"));
  EXPECT_EQ(beeps_, 1);
}

TEST_F(BatchConvertTest, OutputThatCannotBeCreatedClosesTheInput) {
  WriteBytes("Geo.dat", "52 13\r\n");
  // The directory does not exist, so creating the file fails with ENOENT after the input has been
  // found.
  State().GaussFile = "fehlt/Gauss.dat";
  const std::size_t descriptors = OpenDescriptors();
  const BatchOutcome outcome = Run();
  EXPECT_EQ(outcome.status, BatchStatus::kOutputNotWritable);
  EXPECT_EQ(outcome.error, ENOENT);
  EXPECT_EQ(console_.Text(), std::string(kCannotWrite) + "fehlt/Gauss.dat\n");
  // An input left open would show here as one descriptor more than before the run.
  EXPECT_EQ(OpenDescriptors(), descriptors);
  EXPECT_EQ(beeps_, 1);
}

TEST_F(BatchConvertTest, PreviousOutputSurvivesInTheBackup) {
  Quiet();
  WriteBytes("Geo.dat", "52 13\r\n");
  WriteBytes("Gauss.dat", "old\r\n");
  ASSERT_EQ(Run().status, BatchStatus::kDone);
  // The backup takes the output's name with the ending .bak.
  EXPECT_EQ(ReadBytes("Gauss.bak"), "old\r\n");
  EXPECT_EQ(ReadBytes("Gauss.dat"), DataLineFor(52, 13) + "\r\n");
}

TEST_F(BatchConvertTest, ProjectsOnTheAxesOfTheState) {
  Quiet();
  State().BesselA = Wgs84Ellipsoid.a;
  State().BesselB = Wgs84Ellipsoid.b;
  WriteBytes("Geo.dat", "52 13\r\n");
  Run();
  const GaussKrueger grid =
      GeoToGaussKrueger(ToRadians(LatLonDegrees(52, 13)), Wgs84Ellipsoid, false);
  std::string expected;
  FormatDataLine(grid.Rechtswert, grid.Hochwert, expected);
  EXPECT_EQ(ReadBytes("Gauss.dat"), expected + "\r\n");
  // Proves that the test can tell the ellipsoids apart: if both gave the same line, ignoring the
  // axes in State() would go unnoticed.
  EXPECT_NE(expected, DataLineFor(52, 13));
}

TEST_F(BatchConvertTest, NonFiniteLinesAreMarkedAndNamed) {
  // The lines are numbered alike whichever line ends the file has.
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    Quiet();
    console_.Clear();
    WriteBytes("Geo.dat", "52 13" + end + "1E400 13" + end + end + "91 13" + end + "52 1" +
                              std::string(400, '0') + end);
    ASSERT_EQ(Run().status, BatchStatus::kDone);
    std::string invalid;
    FormatInvalidLine(invalid);
    EXPECT_EQ(ReadBytes("Gauss.dat"), DataLineFor(52, 13) + "\r\n" + invalid + "\r\n" + invalid +
                                          "\r\n" + invalid + "\r\n");
    EXPECT_EQ(console_.Text(),
              "Zeile 2: keine g\xFCltige Position\n"
              "Zeile 4: keine g\xFCltige Position\n"
              "Zeile 5: keine g\xFCltige Position\n");
    const GaussKrueger first =
        GeoToGaussKrueger(ToRadians(LatLonDegrees(52, 13)), BesselEllipsoid, false);
    // Invalid lines leave the record alone, so it still holds the result of the first line.
    EXPECT_EQ(State().Rechtswert, first.Rechtswert);
    EXPECT_EQ(State().Hochwert, first.Hochwert);
  }
}

// The echo prints the latitude as it was read, "Inf", while the result columns carry the invalid
// mark; the notice follows as it does for a guessed number.
TEST_F(BatchConvertTest, NonFiniteEchoShowsWhatWasRead) {
  State().MitHeader = false;
  WriteBytes("Geo.dat", "1E400 13\r\n");
  Run();
  EXPECT_EQ(console_.Text(),
            "           Inf       13.0000 >       ung\xFCltig      ung\xFCltig\n"
            "Zeile 1: keine g\xFCltige Position\n");
}

TEST_F(BatchConvertTest, WriteErrorStopsWithTheRuntimeErrorReport) {
  Quiet();
  WriteBytes("Geo.dat", "52 13\r\n");
  // Linux lets /dev/full be opened but fails each write with ENOSPC. The error therefore comes up
  // during the run and is not reported as an output that cannot be created.
  State().GaussFile = "/dev/full";
  const BatchOutcome outcome = Run();
  EXPECT_EQ(outcome.status, BatchStatus::kRuntimeError);
  EXPECT_EQ(outcome.error, ENOSPC);
  EXPECT_EQ(console_.Text(), "Runtime error " + std::to_string(ENOSPC) + " at 0000:0000.\n");
  EXPECT_GE(console_.Flushes(), 1);
  // This abort does not beep, unlike a missing input or an output that cannot be created, which
  // beep once.
  EXPECT_EQ(beeps_, 0);
}

// The header is written before the input's first read fails: the new output is dropped, and the
// old output and its backup stay as they were, with no other file beside them.
TEST_F(BatchConvertTest, ReadErrorStopsAndKeepsTheOldOutput) {
  State().MitHeader = true;
  State().EchoOutput = false;
  State().GeoFile = "/proc/self/mem";  // reading at offset 0 fails with EIO
  WriteBytes("Gauss.dat", "old output\r\n");
  WriteBytes("Gauss.bak", "older\r\n");
  const BatchOutcome outcome = Run();
  EXPECT_EQ(outcome.status, BatchStatus::kRuntimeError);
  EXPECT_EQ(outcome.error, EIO);
  EXPECT_EQ(console_.Text(), "Runtime error " + std::to_string(EIO) + " at 0000:0000.\n");
  EXPECT_EQ(ReadBytes("Gauss.dat"), "old output\r\n");
  EXPECT_EQ(ReadBytes("Gauss.bak"), "older\r\n");
  // The input lies outside the directory, so the old output and its backup must be the only two
  // entries; a temporary file left behind would make a third.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            2);
}

// Axes far from the earth's give kilometres wider than the 14-character fields: such a line is
// written as invalid, so that no column shifts, and named like a non-finite one.
TEST_F(BatchConvertTest, ValuesWiderThanTheFieldsAreMarkedInvalid) {
  Quiet();
  State().BesselA = 6377397.155;
  // A semi-minor axis of 1 m makes the ellipsoid almost a flat disc, which drives the values away
  // from the equator out of their fields.
  State().BesselB = 1;
  WriteBytes("Geo.dat", "0 0\r\n52 13\r\n");
  ASSERT_EQ(Run().status, BatchStatus::kDone);
  std::string invalid;
  FormatInvalidLine(invalid);
  const std::string output = ReadBytes("Gauss.dat");
  // The equator's point stays within the fields; 52 degrees north does not.
  const GaussKrueger equator =
      GeoToGaussKrueger(LatLonRadians(0, 0), Ellipsoid{6377397.155, 1}, false);
  std::string first;
  FormatDataLine(equator.Rechtswert, equator.Hochwert, first);
  // Two fields of 14 make 28 characters, which confirms that the equator's line fits and is
  // rightly expected as a normal one.
  ASSERT_EQ(first.size(), 28u);
  EXPECT_EQ(output, first + "\r\n" + invalid + "\r\n");
  EXPECT_EQ(console_.Text(), "Zeile 2: keine g\xFCltige Position\n");
  // The line that was too wide has not replaced the equator's result in the record.
  EXPECT_EQ(State().Rechtswert, equator.Rechtswert);
}

}  // namespace
}  // namespace vermatik
