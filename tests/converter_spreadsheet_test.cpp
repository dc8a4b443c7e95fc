// Files as spreadsheets write them: fields in RFC 4180 quotes, the columns to convert picked
// by number, the header's names of the converted columns, empty fields and Excel's
// byte-order mark.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/line_fields.h"
#include "tests/converter_run_support.h"

namespace vermatik {
namespace {

TEST(LineFields, QuotedFieldsAndTheLinesSeparator) {
  const struct {
    const char* line;
    char separator;
    std::vector<std::string> raw;
  } cases[] = {
      {"\"P1\";\"48,5\";\"11,25\"", ';', {"\"P1\"", "\"48,5\"", "\"11,25\""}},
      {"\"48.5\",\"11.25\"", ',', {"\"48.5\"", "\"11.25\""}},
      {"\"Haus; Nord\",48.5,11.25", ',', {"\"Haus; Nord\"", "48.5", "11.25"}},
      {"\"sagt \"\"ja\"\"\";1", ';', {"\"sagt \"\"ja\"\"\"", "1"}},
      {"P1;48.5;11.25;", ';', {"P1", "48.5", "11.25", ""}},
      {"a\t\tb", '\t', {"a", "", "b"}},
      {"  a  b ", ' ', {"a", "b"}},
  };
  std::vector<Field> fields;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(FieldSeparator(c.line, false), c.separator);
    ASSERT_TRUE(SplitFields(c.line, c.separator, fields));
    std::vector<std::string> raw;
    for (const Field& f : fields) raw.emplace_back(f.raw);
    EXPECT_EQ(raw, c.raw);
  }
  EXPECT_EQ(FieldSeparator("48,5 11,25", true), ' ');  // decimal commas
  EXPECT_EQ(FieldSeparator("48°30'15\"N;11°E", false), ';');
  EXPECT_FALSE(HasQuotedField("48°30'15\"N 11°34'25\"E"));  // seconds, not quotes
  EXPECT_FALSE(SplitFields("\"48,5;11,25", ';', fields));
  EXPECT_FALSE(SplitFields("\"48\"5;11", ';', fields));
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBF"
                                 "50 7"),
            "50 7");
}

TEST(LineFields, ClosingQuoteSkipsDoubledQuotes) {
  constexpr std::size_t kNone = std::string_view::npos;
  const struct {
    std::string_view line;
    std::size_t open;
    std::size_t close;
  } cases[] = {
      {"\"a\"", 0, 2},      {"\"\"", 0, 1},       {"\"a\"\"b\"", 0, 5},
      {"\"a\"\"\"", 0, 4},  {"x \"a\"; y", 2, 4}, {"\"a\"\"", 0, kNone},
      {"\"\"\"", 0, kNone}, {"\"a", 0, kNone},    {"\"", 0, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ClosingQuote(c.line, c.open), c.close);
  }
}

struct RunCase {
  std::vector<std::string_view> args;
  const char* input;
  const char* output;
  int status;
};

TEST(ConverterSpreadsheets, QuotedEmptyAndPickedFields) {
  const RunCase cases[] = {
      // Quoted fields read, the passed ones written as they came.
      {{"-f", "gk", "-t", "gps", "--id", "--sep", ";"},
       "\"P1\";\"2571686,387\";\"5540758,788\";\"Turm; Nord\"\n",
       "\"P1\";49.99885045;6.99924772;\"Turm; Nord\"\n",
       0},
      {{"-f", "geo", "-t", "gk", "--sep", ","}, "\"50\",\"7\"\n", "2571686.387,5540758.788\n", 0},
      {{"-f", "geo", "-t", "gk", "--sep", ","},
       "\"50,0\",\"7,0\",\"100,5\"\n",
       "2571686.387,5540758.788,100.500\n",
       0},
      // Quotes in the text after the numbers only: read as words, the text as it came.
      {{"-f", "geo", "-t", "gk"},
       "50 7 \"Turm\";\"Nord\"\n",
       "2571686.387 5540758.788 \"Turm\";\"Nord\"\n",
       0},
      {{"-f", "gk", "-t", "geo", "--id", "-p", "1"},
       "\"P 1\" 2571686.387 5540758.788 ;\"Turm; Nord\"\n",
       "\"P 1\" 50.0 7.0 \"Turm; Nord\"\n",
       0},
      // Empty fields kept, after the numbers and at the end.
      {{"-f", "geo", "-t", "gk", "--id", "--sep", ";"},
       "P1;50;7;\nP2;50;7;;x\n",
       "P1;2571686.387;5540758.788;\nP2;2571686.387;5540758.788;;x\n",
       0},
      {{"-f", "geo", "-t", "gk", "--sep", "tab"}, "50\t7\t\n", "2571686.387\t5540758.788\t\n", 0},
      {{"-f", "geo", "-t", "gk", "--id", "--sep", ";"}, ";50;7\n", ";2571686.387;5540758.788\n", 0},
      // Before the numbers an empty field is refused; the line keeps as many fields as one
      // with a name there.
      {{"-f", "geo", "-t", "gk", "--id", "--sep", ";"},
       "P1;;50;7\nP2;Kirche;50;7\n",
       "P1;*;*;;50;7\nP2;*;*;Kirche;50;7\n",
       1},
      // --columns: the fields read, the others in their places; the output's other count of
      // values in the place of the leftmost.
      {{"-f", "geo", "-t", "gk", "--columns", "3,4", "--sep", ";"},
       "1;Kirche;50;7;Turm\n",
       "1;Kirche;2571686.387;5540758.788;Turm\n",
       0},
      {{"-f", "geo", "-t", "gk", "--columns", "4,2", "--sep", ";"},
       "1;7;x;50\n",
       "1;5540758.788;x;2571686.387\n",
       0},
      {{"-f", "geo", "-t", "utm", "--columns", "2,3", "--sep", ";"},
       "Kirche;50;7;Turm\n",
       "Kirche;32;356613.548;5540421.013;Turm\n",
       0},
      {{"-f", "geo", "-t", "gk", "--columns", "2,3,4", "--sep", ";"},
       "Kirche;50;7;100;Turm\n",
       "Kirche;2571686.387;5540758.788;100.000;Turm\n",
       0},
      {{"-f", "utm", "-t", "gps", "--columns", "1,2,3", "-p", "6"},
       "32 477276.21 5552701.13 x\n",
       "50.126114 8.682093 x\n",
       0},
      {{"-f", "geo", "-t", "gk", "--columns", "2,3", "--sep", ";", "--decimal-comma"},
       "\"Kirche; Nord\";\"50,5\";7;\"sagt \"\"ja\"\"\"\n",
       "\"Kirche; Nord\";2570940,105;5596367,870;\"sagt \"\"ja\"\"\"\n",
       0},
      // A field that holds no number, or is missing: stars in its place.
      {{"-f", "geo", "-t", "gk", "--columns", "2,3", "--sep", ";"},
       "Kirche;;7;Turm\n",
       "Kirche;*;*;Turm\n",
       1},
      {{"-f", "geo", "-t", "gk", "--columns", "2,3", "--sep", ";"},
       "Kirche;50 7;8;Turm\n",
       "Kirche;*;*;Turm\n",
       1},
      // An MGRS reference in a field of its own, with or without blanks; stars where it is
      // missing, empty or holds more than a reference.
      {{"-f", "mgrs", "-t", "gps", "--columns", "2", "--sep", ";", "--header", "1"},
       "Nr;MGRS;Bem\nP1;32UMA7728251048;Turm\nP2;\"32U MA 77282 51048\";x\n",
       "Nr;latitude;longitude;Bem\nP1;50.11125058;8.68227938;Turm\nP2;50.11125058;8.68227938;x\n",
       0},
      {{"-f", "mgrs", "-t", "gps", "--columns", "2", "--sep", ";"},
       "P3;;y\nP4;32UMA7728251048 100;z\nP5\n",
       "P3;*;*;y\nP4;*;*;z\nP5;*;*\n",
       1},
      // Excel's byte-order mark before the first line.
      {{"-f", "geo", "-t", "gk"},
       "\xEF\xBB\xBF"
       "50 7\n",
       "2571686.387 5540758.788\n",
       0},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.input);
    const Converted run = Convert(c.args, c.input);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.output);
  }
  const Converted missing =
      Convert({"-f", "geo", "-t", "gk", "--columns", "2,5", "--sep", ";"}, "Kirche;50;7\n");
  EXPECT_EQ(missing.out, "Kirche;*;7;;*\n");
  EXPECT_EQ(missing.err,
            "vermatik-convert: -:1: column 5 is missing: the line has 3\n"
            "vermatik-convert: 1 of 1 line failed\n");
  // After the numbers, fields read as the words' reading reads the text there: separators
  // skipped, then no number and no hemisphere.
  const Converted letter = Convert({"-f", "geo", "-t", "gk", "--id"}, "\"P1\";\"50\";\"7\";,E\n");
  EXPECT_NE(letter.err.find("a hemisphere letter after the numbers: \"E\""), std::string::npos);
  const Converted more = Convert({"-f", "geo", "-t", "gk"}, "\"50\";\"7\";,;9651;\"x\"\n");
  EXPECT_NE(more.err.find("too many numbers: \"9651\""), std::string::npos) << more.err;
  // A hemisphere in a column of its own would be lost.
  const Converted apart = Convert({"-f", "geo", "-t", "gk", "--columns", "1,3", "--sep", ";"},
                                  "50;N;7;E\n-33.9;s;18.4;o\n");
  EXPECT_EQ(apart.out, "*;N;*;E\n*;s;*;o\n");
  EXPECT_EQ(apart.err.substr(0, 77),
            "vermatik-convert: -:1: column 2 holds a hemisphere apart from the angles: \"N\"");
  const Converted unclosed = Convert({"-f", "geo", "-t", "gk", "--sep", ";"}, "\"50;7\n");
  EXPECT_EQ(unclosed.out, "*;*;\"50;7\n");
  EXPECT_EQ(unclosed.err,
            "vermatik-convert: -:1: a quote that is not closed, or text after a closing quote "
            "(RFC 4180)\nvermatik-convert: 1 of 1 line failed\n");
}

// The first header line names the output system's columns where the input's stood.
TEST(ConverterSpreadsheets, HeaderNamesTheOutputColumns) {
  const RunCase cases[] = {
      {{"-f", "geo", "-t", "gk", "--columns", "3,4", "--header", "1", "--sep", ";"},
       "Nr;Name;Breite;L\xC3\xA4nge;Bemerkung\n1;Kirche;50;7;Turm\n",
       "Nr;Name;Rechtswert;Hochwert;Bemerkung\n1;Kirche;2571686.387;5540758.788;Turm\n",
       0},
      {{"-f", "gk", "-t", "utm", "--columns", "2,3,4", "--header", "1", "--sep", ";"},
       "\"Nr\";\"Rechts\";\"Hoch\";\"H\xC3\xB6he\"\n",
       "\"Nr\";\"zone\";\"easting\";\"northing\";\"height\"\n",
       0},
      {{"-f", "gk", "-t", "gps", "--id", "--header", "2", "--sep", ";", "--lonlat"},
       "Punkt;Rechtswert;Hochwert;Bemerkung\nNr;m;m;\n",
       "Punkt;longitude;latitude;Bemerkung\nNr;m;m;\n",
       0},
      {{"-f", "geo", "-t", "xyz", "--header", "1"}, "Breite L\xC3\xA4nge\n", "X Y Z\n", 0},
      {{"-f", "geo", "-t", "mgrs", "--header", "1"}, "lat lon\n", "MGRS\n", 0},
      {{"-f", "mgrs", "-t", "EPSG:25832", "--header", "1"},
       "UTMREF Turm\n",
       "easting northing Turm\n",
       0},
      {{"-f", "geo", "-t", "gk", "--header", "1"}, "Messpunkte\n", "Messpunkte\n", 0},  // no room
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.input);
    const Converted run = Convert(c.args, c.input);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.output);
  }
}

TEST(ConverterSpreadsheets, ColumnsThatCannotBeTaken) {
  const struct {
    std::vector<std::string_view> args;
    const char* message;
  } cases[] = {
      {{"--columns", "3"}, "--columns takes 2 or 3 field numbers for this input, not 1"},
      {{"--columns", "3,3"}, "option --columns takes one to three different field numbers from 1"},
      {{"--columns", "0,1"}, "option --columns takes one to three different field numbers"},
      {{"--columns", "1,2,3,4"}, "option --columns takes one to three different field numbers"},
      {{"--columns", "1,x"}, "option --columns takes one to three different field numbers"},
      {{"--columns", "1,2", "--id"}, "--id and --columns exclude each other"},
      {{"-f", "utm", "--columns", "1,2"},
       "--columns takes 3 or 4 field numbers for this input, not 2"},
      {{"-f", "xyz", "--columns", "1,2"}, "--columns takes 3 field numbers for this input, not 2"},
      {{"-f", "mgrs", "--columns", "1,2"}, "--columns takes 1 field number for this input, not 2"},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> args = {"-f", "geo", "-t", "gk"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.message);
    const Converted run = Convert(args, "50 7\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.substr(0, 18 + std::string_view(c.message).size()),
              std::string("vermatik-convert: ") + c.message);
  }
}

}  // namespace
}  // namespace vermatik
