/*
 * Describes each converter option in one table row and serves the table to the argument parser and
 * to --help. A caller finds a row with FindOption, checks a whole number against the row's range,
 * then calls the row's set function, which writes into the ArgumentState it is given. Text values
 * have setters that judge the word and fill in the error; switches and numbers share setters made
 * from member pointers. OptionHelpLines walks the same rows in order, so a new row is found and
 * printed without further code here.
 */
#include "converter/option_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <type_traits>
#include <vector>

#include "geodesy/zones.h"

namespace vermatik {
namespace {

// The most decimals AppendFixed takes, so that -p cannot ask it for more; the tighter limit of
// mgrs waits in Misfit until the output system is known.
constexpr int kMaxPrecision = 17;
constexpr int kMaxHeader = 1000000000;
constexpr int kMaxColumn = 1000000;

// --columns N[,M[,K]]: one to three distinct field numbers from 1; nothing where the text is
// not. How many the input takes is judged once the systems are known.
std::optional<std::vector<int>> ParseColumns(std::string_view text) {
  std::vector<int> columns;
  // min turns a missing comma into the text's end, so the last piece is read like the others: 3,4
  // splits at 0 to 1 and 2 to 3. An empty text or a comma at the end leaves an empty piece, which
  // ReadWholeNumber refuses.
  for (std::size_t begin = 0;;) {
    const std::size_t comma = std::min(text.find(',', begin), text.size());
    int n = 0;
    // Fields are stored from 0 (field 3 as 2), hence the search for n - 1. The size is looked at
    // before the push, so a fourth number is refused even where it is valid.
    if (!ReadWholeNumber(text.substr(begin, comma - begin), n) || n < 1 || n > kMaxColumn ||
        std::find(columns.begin(), columns.end(), n - 1) != columns.end() || columns.size() == 3) {
      return std::nullopt;
    }
    columns.push_back(n - 1);
    if (comma == text.size()) break;
    begin = comma + 1;
  }
  return columns;
}

bool SetSystem(std::optional<SystemChoice>& side, std::string_view name, std::string& error) {
  side = SystemByName(name);
  if (!side) error = UnknownSystem(name);
  return side.has_value();
}

bool SetFrom(ArgumentState& s, std::string_view name, int, std::string& error) {
  return SetSystem(s.from, name, error);
}

bool SetTo(ArgumentState& s, std::string_view name, int, std::string& error) {
  return SetSystem(s.to, name, error);
}

// The shift stays an optional, because Misfit must tell a helmert that was asked for from no
// --shift at all.
bool SetShift(ArgumentState& s, std::string_view name, int, std::string& error) {
  s.shift = DatumShiftByName(name);
  if (!s.shift) error = "unknown shift \"" + std::string(name) + "\" (helmert, beta2007)";
  return s.shift.has_value();
}

// An empty name (--grid=) has to be refused here: later an empty gridFile means that no grid was
// given, and the option would pass unnoticed.
bool SetGrid(ArgumentState& s, std::string_view file, int, std::string& error) {
  s.options.gridFile = std::string(file);
  if (file.empty()) error = "option --grid needs a file name";
  return !file.empty();
}

bool SetColumns(ArgumentState& s, std::string_view text, int, std::string& error) {
  const auto columns = ParseColumns(text);
  if (!columns) {
    error =
        "option --columns takes one to three different field numbers from 1, as 3,4 or "
        "3,4,5 (one for mgrs), not \"" +
        std::string(text) + "\"";
    return false;
  }
  s.options.columns = *columns;
  return true;
}

bool SetSeparator(ArgumentState& s, std::string_view text, int, std::string& error) {
  std::string& separator = s.options.separator;
  separator = (text == "tab" || text == "\\t") ? std::string("\t") : std::string(text);
  if (separator.empty()) {
    error = "option --sep needs a non-empty separator";
    return false;
  }
  // Output line n belongs to input line n.
  if (separator.find_first_of("\r\n") != std::string::npos) {
    error = "option --sep takes no line end";
    return false;
  }
  return true;
}

// The setter of a switch or a whole number that sets one field of the options (or of their
// conversion settings): a switch's to true, a number's to the number.
template <typename Field>
void Assign(Field& field, int number) {
  // A switch must not take the number: TakeOption passes 0 for it, which would store false. A
  // number assigned to an optional field also marks it as given, so -p 0 differs from no -p.
  if constexpr (std::is_same_v<Field, bool>) {
    field = true;
  } else {
    field = number;
  }
}

// The field is a template argument, so each one gets a plain function with the signature
// OptionRow::set asks for. It cannot fail, as the range was checked before the call.
template <auto Field>
bool OptionField(ArgumentState& s, std::string_view, int number, std::string&) {
  Assign(s.options.*Field, number);
  return true;
}

template <auto Field>
bool ConversionField(ArgumentState& s, std::string_view, int number, std::string&) {
  Assign(s.options.conversion.*Field, number);
  return true;
}

constexpr OptionValue kSwitch = OptionValue::None;
constexpr OptionValue kText = OptionValue::Text;
constexpr OptionValue kNumber = OptionValue::WholeNumber;

// The values follow OptionRow's members in order; low and high are read for whole numbers alone.
// The array's size must grow with the rows: too small does not compile, too large leaves rows at
// the end with an empty name and a null setter.
constexpr std::array<OptionRow, 21> kOptions{{
    {"--from", "-f", "SYSTEM", kText, 0, 0, SetFrom, "input system", "-f geo  -f EPSG:31467"},
    {"--to", "-t", "SYSTEM", kText, 0, 0, SetTo, "output system", "-t gk   -t EPSG:25832"},
    {"--shift", "", "SHIFT", kText, 0, 0, SetShift,
     "between Bessel and GPS\n"
     "helmert   the window's seven parameters (default); from the\n"
     "          official transformation 1.1 m (median), up to 4 m\n"
     "beta2007  the official NTv2 grid BeTA2007 of the AdV (Germany\n"
     "          only; a point outside it is an error); the same as\n"
     "          cs2cs with the EPSG codes to 0.01 mm",
     "--shift beta2007"},
    {"--grid", "", "FILE", kText, 0, 0, SetGrid,
     "another NTv2 grid between DHDN and ETRS89\n"
     "for the grid shift (a state's own grid);\n"
     "implies --shift beta2007",
     "--grid BWTA2017.gsb"},
    {"--km", "", "", kSwitch, 0, 0, OptionField<&ConverterOptions::km>,
     "Gauss-Krueger in kilometres, in and out", "--km"},
    {"--strip", "", "N", kNumber, 1, kStrips, ConversionField<&ConversionSettings::strip>,
     "Gauss-Krueger output in strip N (central meridian 3N degrees);\n"
     "input without strip digit is taken in it",
     "--strip 3"},
    {"--neighbour", "", "", kSwitch, 0, 0, ConversionField<&ConversionSettings::neighbour>,
     "the neighbouring strip (Nachbarstreifen)", "--neighbour"},
    {"--zone", "", "N", kNumber, 1, kUtmZones, ConversionField<&ConversionSettings::zone>,
     "UTM output in zone N", "--zone 32"},
    {"--zone-prefix", "", "", kSwitch, 0, 0, OptionField<&ConverterOptions::zonePrefix>,
     "UTM zone in the easting's millions\n"
     "(32477276.21 5552701.13; northings of the north,\n"
     "negative south of the equator)",
     "--zone-prefix"},
    {"--lonlat", "", "", kSwitch, 0, 0, OptionField<&ConverterOptions::lonlat>,
     "geographic columns as longitude, latitude", "--lonlat"},
    {"--epsg-axes", "", "", kSwitch, 0, 0, OptionField<&ConverterOptions::epsgAxes>,
     "EPSG codes' columns in EPSG's own order, as\n"
     "cs2cs has them: Hochwert first for 31466\n"
     "to 31469 (latitude first for 4326 etc.,\n"
     "easting first for UTM, as always)",
     "--epsg-axes"},
    {"--id", "", "", kSwitch, 0, 0, OptionField<&ConverterOptions::id>,
     "first field is a point number, passed on\n"
     "(where ; , or tab set the fields apart, the\n"
     "whole first field: Kirche 3;48,5;11,25)",
     "--id"},
    {"--columns", "", "N,M[,K]", kText, 0, 0, SetColumns,
     "the fields (from 1, by the line's separator)\n"
     "that hold the input's numbers (for mgrs one\n"
     "field, the reference); the values take their\n"
     "places, other fields pass",
     "--columns 3,4"},
    {"--header", "", "N", kNumber, 0, kMaxHeader, OptionField<&ConverterOptions::header>,
     "the first N lines of each input pass\n"
     "unchanged; in the first the converted columns'\n"
     "names become the output's: latitude longitude,\n"
     "Rechtswert Hochwert, zone easting northing,\n"
     "X Y Z, MGRS, height",
     "--header 1"},
    {"--precision", "-p", "N", kNumber, 0, kMaxPrecision, OptionField<&ConverterOptions::precision>,
     "decimals (default: metres 3, kilometres 6,\n"
     "degrees 8, seconds 5); for mgrs the digits\n"
     "of each coordinate (default 5, 1 m; 0 to 11)",
     "-p 2"},
    {"--dms", "", "", kSwitch, 0, 0, OptionField<&ConverterOptions::dms>,
     "degrees out as 48°30'15.20000\"N", "--dms"},
    {"--decimal-comma", "", "", kSwitch, 0, 0, OptionField<&ConverterOptions::decimalComma>,
     "numbers out with a decimal comma, as\n"
     "German spreadsheets read them; the\n"
     "separator then must not be a comma",
     "--decimal-comma"},
    {"--sep", "", "TEXT", kText, 0, 0, SetSeparator, "output separator (default one blank)",
     "--sep ';'  --sep tab"},
    {"--crlf", "", "", kSwitch, 0, 0, OptionField<&ConverterOptions::crlf>,
     "output lines end in CR LF", "--crlf"},
    {"--help", "-h", "", kSwitch, 0, 0, OptionField<&ConverterOptions::help>, "this text",
     "--help"},
    {"--version", "", "", kSwitch, 0, 0, OptionField<&ConverterOptions::version>, "the version",
     "--version"},
}};

// Columns of --help's option lines: where the description begins, where its further lines
// begin, and where the example stands.
constexpr std::size_t kDescriptionColumn = 24;
constexpr std::size_t kMoreColumn = 26;
constexpr std::size_t kExampleColumn = 68;

// Characters, not bytes: the descriptions hold UTF-8 (48°30').
std::size_t Width(std::string_view text) {
  // A UTF-8 byte after a character's first has the top bits 10 and is left out: 48°30' has seven
  // bytes and counts as six.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Blanks up to `column`, and one at least.
void PadTo(std::string& line, std::size_t column) {
  // The inner min keeps the unsigned difference from wrapping where the line is already past the
  // column; the max then makes the 0 one blank. "  -f, --from SYSTEM" is 19 wide and gets 5 blanks
  // to reach 24.
  line.append(std::max<std::size_t>(1, column - std::min(column, Width(line))), ' ');
}

}  // namespace

// from_chars takes no leading blank or plus sign, and a number too large for an int fails. A minus
// sign passes, so callers check the range. The value may change although the result is false: 32x
// stores 32 and is refused for the text left over.
bool ReadWholeNumber(std::string_view text, int& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::span<const OptionRow> ConverterOptionTable() { return kOptions; }

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    if (name == row.name || (!row.letter.empty() && name == row.letter)) return &row;
  }
  return nullptr;
}

std::string OptionHelpLines() {
  std::string text;
  for (const OptionRow& row : kOptions) {
    std::string line = "  ";
    if (!row.letter.empty()) line.append(row.letter).append(", ");
    line.append(row.name);
    if (!row.value.empty()) line.append(" ").append(row.value);
    PadTo(line, kDescriptionColumn);
    bool exampleWritten = row.example.empty();
    // Guard: each pass takes one line of the description.
    for (std::string_view rest = row.help;;) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      line.append(rest.substr(0, end));
      // The example goes on the first line that ends by its column: --strip's first line is 86
      // wide, its second 66, so the example stands on the second.
      if (!exampleWritten && Width(line) <= kExampleColumn) {
        PadTo(line, kExampleColumn);
        line.append(row.example);
        exampleWritten = true;
      }
      text.append(line).append("\n");
      // Left before the prefix is removed, since end + 1 would pass the end of the last line.
      if (end == rest.size()) break;
      rest.remove_prefix(end + 1);
      line.assign(kMoreColumn, ' ');
    }
    if (!exampleWritten) text.append(kExampleColumn, ' ').append(row.example).append("\n");
  }
  return text;
}

}  // namespace vermatik
