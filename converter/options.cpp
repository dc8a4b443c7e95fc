/*
 * Turns the command line into ConverterOptions or a one-line usage error, and holds the text of
 * --help. ParseArguments reads the arguments from left to right, and TakeOption applies each
 * option to an ArgumentState through the option table. Once both systems are known, FixedByCode
 * looks for options that clash with an EPSG code, DeriveSettings fills the conversion settings,
 * and Misfit checks the result. That order matters, because DeriveSettings writes a code's strip
 * and zone into the same fields that --strip and --zone set. InputShape, which tells what an input
 * line holds, also needs the derived settings.
 */
#include "converter/options.h"

#include <algorithm>
#include <charconv>

#include "converter/option_table.h"
#include "geodesy/mgrs.h"

namespace vermatik {
namespace {

// --help before and after the table's options.
constexpr std::string_view kUsageHead =
    R"(Usage: vermatik-convert -f SYSTEM -t SYSTEM [OPTIONS] [FILE...]
       vermatik-convert EPSG:CODE EPSG:CODE [OPTIONS] [FILE...]   (cs2cs's form)
Converts positions, one a line, from the files (or standard input; "-" too) to standard output.

Systems (names in any letter case):
  geo       Bessel (DHDN) latitude and longitude in degrees, as in the window   (also: dhdn)
  gps       WGS84 / ETRS89 latitude and longitude in degrees         (also: wgs84, etrs89)
  gk        Gauss-Krueger Rechtswert and Hochwert on Bessel, metres
  utm       ETRS89 UTM: zone, easting, northing in metres (32 477276.21 5552701.13;
              south: 34s 259583.222 6245888.046; input also 34 s, 32U, 32 U with the
              window's latitude band, checked against the position)
  xyz       Bessel geocentric X, Y, Z in metres
  xyz-gps   WGS84 geocentric X, Y, Z in metres
  mgrs      MGRS / UTMREF reference on WGS 84: 32UMA7728251048, read also as
              32U MA 77282 51048; a shorter one (32U MA 772 510) stands for the centre of
              its square; written without blanks, 1 m (-p 5 digits, down to -p 1 for 10 km
              and -p 0 for the 100 km square, up to -p 11 for a micrometre), the Norway and
              Svalbard zones applied; north of 84 N and south of 80 S the polar references
              on UPS, as GeoConvert writes them (ZAH0000000000)
  EPSG:code the same systems by their EPSG codes:
              EPSG:4314 geo; EPSG:4258, 4937, 4326, 4979 gps; EPSG:4936, EPSG:4978 xyz-gps;
              EPSG:31466 to 31469 and 5676 to 5679 gk in strip 2 to 5, 5680 strip 1;
              EPSG:25828 to 25838, EPSG:32601 to 32660 (north), EPSG:32701 to 32760
              (south) utm in that zone and hemisphere, lines without the zone column
              (477276.21 5552701.13); EPSG:4647, 5650 utm zone 32, 33 with the zone in
              the easting (32477276.21 5552701.13); EPSG:3857 Pseudo-Mercator x, y
            The columns keep this converter's order, Rechtswert and latitude first (EPSG's
            own order for 31466 to 31469 is Hochwert first: --epsg-axes; for 4314, 4258,
            4326 latitude first). Each code on its own ellipsoid: GRS80 for 4258, 4937,
            4936, 258zz, 4647, 5650; WGS 84 for 4326, 4979, 4978, 326zz, 327zz, 3857 (and
            mgrs; utm is GRS80). With EPSG codes on both sides and no --shift, the
            conversion is PROJ's operation, so the numbers are cs2cs's: BeTA2007 within
            47.27-55.09 N, 5.86-15.04 E (beyond, an error), every height passing the grid
            unchanged (4314 to 4978 too).
Latitude, longitude, grid values and references take an optional height after them; it passes
unchanged with either shift. Where xyz or xyz-gps is on one side the height is the
ellipsoidal one, changed across the datums by the seven parameters (beta2007 too).
Bessel is Bessel 1841 (a 6377397.155 m, 1/f 299.1528128). Gauss-Krueger holds within 4.5
degrees of its central meridian, UTM within 7, each inside its million; beyond is an error.

Options (each with an example):
)";

// The raw string begins with a line end; as the last option line has ended already, this gives the
// blank line between the two parts.
constexpr std::string_view kUsageTail = R"(
Input: numbers separated by blanks, tabs, commas or semicolons; a decimal comma where the
separators leave no doubt (48,5;11,25); angles also as 48°30'15.2"N, 48 30 15.2 N,
48 30 15.2N, N 48° 30.250' E 011° 34.417', N48 30.250 E11 34.417, 48d30m15.2s N,
48:30:15.2N, with º for ° and ’ ” ′ ″ for ' "; hemispheres N, S, E, O, W in either case
and as words (Nord, Süd, Ost, West, N., nördl., north, ...). Spreadsheets: fields in
"quotes" (RFC 4180), passed as they came; empty fields kept after the numbers (one
before or among them, P1;;48.5;11.25, is an error: use --columns); a UTF-8 byte-order
mark skipped. A line that could be read in more than one way is an error that says how to
write it: minutes and seconds without marks or letters, marks or letters on one angle
only, 48.5°30', commas that could be decimal commas (48,5,11,25), a number too many, a
unit fixed to a number (100m). Text after the numbers passes through unless it begins like
a number or is a hemisphere; blank lines and lines starting with # too. A line that
cannot be converted gives * * and a message on standard error; a last line there counts
them ("vermatik-convert: 2 of 5 lines failed"). Output numbers have a decimal point
(--decimal-comma: a comma) where they have decimals (-p 0: none); longitudes in (-180, 180].
Exit status: 0 all converted, 1 some lines failed, 2 usage or file error (an unknown
option names the nearest, and cs2cs's -d as -p).
From a pipe or a terminal each line is answered before the converter waits for the next,
so a program can ask line by line (as a co-process).

Examples:
  echo '50 7' | vermatik-convert -f geo -t gk     # 2571686.387 5540758.788
  echo '3500000 5500000' | vermatik-convert -f EPSG:31467 -t EPSG:25832
  echo '50 7' | vermatik-convert EPSG:4326 EPSG:25832    # 356670.876 5540547.370
  echo '32535460.446 5594344.786' | vermatik-convert EPSG:4647 EPSG:25832
  echo 'N48 30.250 E11 34.417' | vermatik-convert -f gps -t utm  # 32 690094.506 5375537.493
  echo '1;Kirche;50;7' | vermatik-convert -f geo -t gk --columns 3,4 --sep ';'
  echo '32U MA 77282 51048' | vermatik-convert -f mgrs -t wgs84
  echo '89.5 -30' | vermatik-convert -f gps -t mgrs   # YZG7224351924
  vermatik-convert -f gk -t gps --id --header 1 --sep ';' --decimal-comma punkte.csv
  coproc vermatik-convert -f geo -t gk            # bash: ask and read line by line
)";

bool Uses(const ConversionSettings& c, System s) { return c.from == s || c.to == s; }

// Edits (a letter added, dropped, changed, or two swapped) from a to b, as far as `most`;
// most + 1 beyond.
std::size_t Edits(std::string_view a, std::string_view b, std::size_t most) {
  // Each edit changes the length by one at most, so a greater difference in length settles the
  // answer without the table.
  if (a.size() > b.size() + most || b.size() > a.size() + most) return most + 1;
  std::vector<std::size_t> before(b.size() + 1);  // the rows for a's last two letters
  std::vector<std::size_t> last(b.size() + 1);
  std::vector<std::size_t> row(b.size() + 1);
  // From nothing to the first j letters of b takes j additions; row[0] = i below is the same for
  // dropping i letters of a.
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The cheapest of three steps: drop a letter of a, add a letter of b, or go on from both
      // prefixes one shorter, free where the letters agree.
      row[j] =
          std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // Two neighbouring letters swapped cost one edit on top of the prefixes two shorter, hence
      // the row before the last: --form is one edit from --from, where changing both letters would
      // make two.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    // Moves the rows on by one without copying: before takes the old last, last the row just
    // filled, and row the oldest storage, to be written over. The result is therefore read from
    // last after the loop.
    std::swap(before, last);
    std::swap(last, row);
  }
  return std::min(last[b.size()], most + 1);
}

// What an unknown option may have meant: cs2cs's and GeoConvert's own letters, or the long
// option a letter or two away (or begun: --prec); empty where none is near.
std::string NearestOption(std::string_view name) {
  constexpr std::pair<std::string_view, std::string_view> kForeign[] = {
      {"-d", "-p (cs2cs's -d, the decimals)"},
      {"-w", "--lonlat (GeoConvert's -w, longitude first)"},
  };
  // Looked up before the dashes are counted, since these are short options. TakeOption has already
  // cut off a fixed value, so -d3 arrives as -d and is found.
  for (const auto& [theirs, ours] : kForeign) {
    if (name == theirs) return std::string(ours);
  }
  if (!name.starts_with("--")) return {};
  constexpr std::size_t kMostEdits = 2;
  std::string_view best;
  // One more than the limit, which is also what Edits returns beyond it, so a name too far away
  // cannot become the best.
  std::size_t fewest = kMostEdits + 1;
  for (const OptionRow& row : ConverterOptionTable()) {
    const std::string_view known = row.name;
    // A beginning counts as one edit however much is missing: --prec lacks five letters of
    // --precision and would otherwise be too far. It needs two letters after the dashes, as a
    // single one fits too many names.
    const std::size_t edits =
        name.size() > 3 && known.starts_with(name) ? 1 : Edits(name, known, kMostEdits);
    // Of equally near names the first in the table stays: --zon begins both --zone and
    // --zone-prefix and suggests --zone.
    if (edits < fewest) {
      fewest = edits;
      best = known;
    }
  }
  return std::string(best);
}

bool IsEpsgCode(std::string_view text) {
  constexpr std::string_view kPrefix = "epsg:";
  // At least one character must follow the colon; the test also keeps text[k] below inside the
  // text. Whether the code exists is left to SystemByName.
  if (text.size() <= kPrefix.size()) return false;
  for (std::size_t k = 0; k < kPrefix.size(); ++k) {
    const char c = text[k];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kPrefix[k]) return false;
  }
  return true;
}

// cs2cs's form: the two systems as the first operands (vermatik-convert EPSG:4326
// EPSG:25832), taken off the files; false with `error` for a code that names no system.
bool TakeCodeOperands(std::vector<std::string>& files, std::optional<SystemChoice>& from,
                      std::optional<SystemChoice>& to, std::string& error) {
  // Anything but two codes in front is no error here: the operands stay files, and ParseArguments
  // then reports the missing systems.
  if (files.size() < 2 || !IsEpsgCode(files[0]) || !IsEpsgCode(files[1])) return true;
  from = SystemByName(files[0]);
  to = SystemByName(files[1]);
  if (!from || !to) {
    // Where both codes are unknown the first is named.
    error = UnknownSystem(from ? files[1] : files[0]);
    return false;
  }
  files.erase(files.begin(), files.begin() + 2);
  return true;
}

// Why --columns does not fit the other options; empty where it does or is not given.
std::string ColumnsMisfit(const ConverterOptions& o) {
  if (o.columns.empty()) return {};
  if (o.id) return "--id and --columns exclude each other (every other field passes)";
  // The reference of mgrs is one field, its height not among the columns.
  const bool reference = o.conversion.from == System::Mgrs;
  const LineShape shape = InputShape(o);
  // InputShape returns early for mgrs and sets no counts, so the one reference field is counted
  // here.
  const int needed = reference ? 1 : shape.required;
  const int most = reference ? 1 : shape.MostNumbers();
  const int given = static_cast<int>(o.columns.size());
  if (given >= needed && given <= most) return {};
  return "--columns takes " + std::to_string(needed) +
         (most > needed ? " or " + std::to_string(most) : std::string()) +
         (most == 1 ? " field number" : " field numbers") + " for this input, not " +
         std::to_string(given);
}

// One option at args[i] (and its value after it, which i then passes): --name=value and
// -fvalue as well as separate values. False with `error` for a usage error.
bool TakeOption(const std::vector<std::string_view>& args, std::size_t& i, ArgumentState& s,
                std::string& error) {
  const std::string_view arg = args[i];
  std::string_view name = arg;
  std::optional<std::string_view> inlineValue;
  if (arg.starts_with("--")) {
    // The first equals sign splits, so a value may hold more of them: --sep== sets the separator
    // to =.
    if (const auto eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
  } else if (arg.size() > 2) {
    // A short option is two characters and the rest is its value: -p2 gives 2. No equals sign is
    // skipped, so -p=2 hands on =2, which is refused as a number.
    name = arg.substr(0, 2);
    inlineValue = arg.substr(2);
  }
  const OptionRow* row = FindOption(name);
  if (row == nullptr) {
    error = "unknown option " + std::string(arg);
    if (const std::string nearest = NearestOption(name); !nearest.empty()) {
      error += "; did you mean " + nearest + "?";
    }
    return false;
  }
  if (row->kind == OptionValue::None) {
    // The optional tells an empty value from none, so --km= is refused too. Short switches cannot
    // be joined for the same reason: in -hx the x counts as a value.
    if (inlineValue) {
      error = "option " + std::string(name) + " takes no value";
      return false;
    }
    return row->set(s, {}, 0, error);
  }
  if (!inlineValue && i + 1 >= args.size()) {
    error = "option " + std::string(name) + " needs a value";
    return false;
  }
  // The next argument is the value whatever it looks like, so --sep - works, but -t -f takes -f as
  // a system's name. Moving i on keeps the loop in ParseArguments from reading the value again as
  // an option or file.
  const std::string_view value = inlineValue ? *inlineValue : args[++i];
  int number = 0;
  if (row->kind == OptionValue::WholeNumber &&
      (!ReadWholeNumber(value, number) || number < row->low || number > row->high)) {
    error = "option " + std::string(name) + " takes a whole number from " +
            std::to_string(row->low) + " to " + std::to_string(row->high) + ", not \"" +
            std::string(value) + "\"";
    return false;
  }
  return row->set(s, value, number, error);
}

// What an EPSG code fixes, an option cannot choose as well; null where nothing clashes.
const char* FixedByCode(const ArgumentState& s) {
  // Needs both systems set and must run before DeriveSettings, after which c.strip and c.zone
  // could come from the code itself and would seem to clash with it.
  const ConversionSettings& c = s.options.conversion;
  const char* fixed = nullptr;
  // --strip clashes with a code on either side, because it also says in which strip input without
  // a strip digit is taken. --neighbour and --zone concern the output alone, so EPSG:25832 as
  // input goes with --zone 33 for utm output.
  if (c.strip && (s.from->strip || s.to->strip))
    fixed = "--strip and an EPSG code's strip exclude each other";
  if (c.neighbour && s.to->strip) fixed = "--neighbour and an EPSG code's strip exclude each other";
  if (c.zone && s.to->zone) fixed = "--zone and an EPSG code's zone exclude each other";
  if (s.options.zonePrefix && (s.from->zone || s.to->zone)) {
    fixed = "--zone-prefix and an EPSG code's zone exclude each other";
  }
  return fixed;
}

// The conversion's settings from the two systems and the options.
void DeriveSettings(ArgumentState& s) {
  ConverterOptions& o = s.options;
  ConversionSettings& c = o.conversion;
  const SystemChoice& from = *s.from;
  const SystemChoice& to = *s.to;
  c.from = from.system;
  c.to = to.system;
  c.inputStrip = from.strip;
  c.inputZone = from.zone;
  c.inputSouth = from.south;
  // Overwrites the field that --strip sets, but only where the output's code names a strip;
  // otherwise the option's value stands.
  if (to.strip) c.strip = to.strip;
  if (to.zone) {
    c.zone = to.zone;
    c.outputSouth = to.south;
    o.zoneColumn = false;
  }
  // cs2cs between two EPSG codes takes the grid where it covers the point.
  c.shift = s.shift.value_or(from.epsg && to.epsg ? DatumShift::Beta2007 : DatumShift::Helmert);
  c.inputNorthFirst = o.epsgAxes && from.northFirst;
  c.outputNorthFirst = o.epsgAxes && to.northFirst;
  // The prefix is tied to the side that is utm: with -f geo -t utm --zone-prefix the input flag
  // stays false and the output flag becomes true.
  c.inputZonePrefix = c.from == System::Utm && (o.zonePrefix || from.zonePrefix);
  c.outputZonePrefix = c.to == System::Utm && (o.zonePrefix || to.zonePrefix);
  // Northings beside a zone prefix are those of the north, negative south of the equator, so a
  // southern zone set above must be undone here.
  if (c.outputZonePrefix) c.outputSouth = false;
  c.inputAcrossEquator = c.from == System::Utm && (c.inputZonePrefix || from.zone);
  c.epsgOperation = from.epsg && to.epsg && c.shift == DatumShift::Beta2007;
  c.fromEllipsoid = from.ellipsoid;
  c.toEllipsoid = to.ellipsoid;
  // The grid wins over the helmert default chosen above. An explicit --shift helmert is
  // overwritten in c.shift as well, but Misfit still finds it because it looks at s.shift.
  if (!o.gridFile.empty()) c.shift = DatumShift::Beta2007;
}

// Why an option does not fit the systems or the other options; empty where all fit. Of
// several, the last checked is named.
std::string Misfit(const ArgumentState& s) {
  const ConverterOptions& o = s.options;
  const ConversionSettings& c = o.conversion;
  const SystemChoice& from = *s.from;
  const SystemChoice& to = *s.to;
  // A column misfit returns at once, so the later checks cannot replace its message as they
  // replace each other's.
  std::string misfit = ColumnsMisfit(o);
  if (!misfit.empty()) return misfit;
  const char* misplaced = nullptr;
  if (!o.gridFile.empty() && s.shift == DatumShift::Helmert) {
    misplaced = "--grid and --shift helmert exclude each other";
  }
  if (o.km && !Uses(c, System::Gk)) misplaced = "--km needs gk as input or output";
  if (c.strip && !Uses(c, System::Gk)) misplaced = "--strip needs gk as input or output";
  if (c.neighbour && c.to != System::Gk) misplaced = "--neighbour needs gk as output";
  if (c.neighbour && c.strip) misplaced = "--neighbour and --strip exclude each other";
  if (c.zone && c.to != System::Utm) misplaced = "--zone needs utm as output";
  if (o.zonePrefix && !Uses(c, System::Utm))
    misplaced = "--zone-prefix needs utm as input or output";
  if (o.dms && !IsGeographic(c.to)) misplaced = "--dms needs geo or gps as output";
  if (o.epsgAxes && !from.epsg && !to.epsg) misplaced = "--epsg-axes needs an EPSG code";
  // They clash only where a geographic side is itself given by an EPSG code. EPSG:31467 to gps may
  // have both: the axes order then concerns the grid columns and --lonlat the degrees.
  if (o.epsgAxes && o.lonlat &&
      ((from.epsg && IsGeographic(c.from)) || (to.epsg && IsGeographic(c.to)))) {
    misplaced = "--epsg-axes and --lonlat exclude each other (EPSG's order is latitude first)";
  }
  if (o.lonlat && !IsGeographic(c.from) && !IsGeographic(c.to)) {
    misplaced = "--lonlat needs geo or gps as input or output";
  }
  if (o.precision && c.to == System::Mgrs && *o.precision > kMgrsMaxDigits) {
    misplaced =
        "-p takes 0 to 11 digits for mgrs (5: 1 m, 1: 10 km, 0: the 100 km square, 11: a "
        "micrometre)";
  }
  // With both, 48.5 and 11.25 would come out as 48,5,11,25, which cannot be told apart again.
  if (o.decimalComma && o.separator.find(',') != std::string::npos) {
    misplaced = "--decimal-comma needs a separator without a comma (--sep ';')";
  }
  return misplaced != nullptr ? misplaced : "";
}

}  // namespace

std::string_view UsageText() {
  // Joined at the first call and kept for the rest of the program, so the returned view stays
  // valid.
  static const std::string text = std::string(kUsageHead) + OptionHelpLines() +
                                  std::string(kUsageTail);
  return text;
}

LineShape InputShape(const ConverterOptions& o) {
  LineShape shape;
  shape.id = o.id;
  shape.lonlat = o.lonlat;
  shape.columnCount = static_cast<int>(o.columns.size());
  // At most three numbers, since ParseColumns refuses a fourth.
  std::copy(o.columns.begin(), o.columns.end(), shape.columns);
  const ConversionSettings& c = o.conversion;
  if (c.from == System::Mgrs) return shape;
  shape.angles = IsGeographic(c.from);
  shape.required = ValueCount(c.from);
  shape.optionalHeight = RowOf(c.from).height;
  // A zone that an EPSG code names or the easting carries leaves the zone field out.
  if (c.from == System::Utm) {
    // ValueCount includes the zone of utm, so a line without that field needs one number less.
    // ColumnsMisfit relies on this count.
    shape.zoneField = !c.inputZonePrefix && !c.inputZone;
    if (!shape.zoneField) --shape.required;
  }
  return shape;
}

std::optional<ConverterOptions> ParseArguments(const std::vector<std::string_view>& args,
                                               std::string& error) {
  ArgumentState s;
  ConverterOptions& o = s.options;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // A lone dash is an operand, standing for standard input. The test for an empty argument must
    // come before arg[0] is read.
    if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
      o.files.emplace_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (!TakeOption(args, i, s, error)) {
      return std::nullopt;
    }
  }
  // Returned before the systems are asked for, so --help works alone; the conversion settings are
  // not derived then. A usage error anywhere among the options has already ended the call.
  if (o.help || o.version) return o;
  // Codes are taken from the operands only where neither -f nor -t was given; with one of them
  // present, EPSG:4326 among the operands is a file name.
  if (!s.from && !s.to && !TakeCodeOperands(o.files, s.from, s.to, error)) return std::nullopt;
  if (!s.from || !s.to) {
    error = "both -f/--from and -t/--to are needed";
    return std::nullopt;
  }
  const char* fixedByCode = FixedByCode(s);
  DeriveSettings(s);
  // A clash with a code is reported ahead of any misfit, because Misfit judges settings in which
  // the code's strip or zone may have replaced the option's.
  const std::string misfit = fixedByCode != nullptr ? fixedByCode : Misfit(s);
  if (!misfit.empty()) {
    error = misfit;
    return std::nullopt;
  }
  return o;
}

}  // namespace vermatik
