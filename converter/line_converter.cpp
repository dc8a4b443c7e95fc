#include "converter/line_converter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "converter/line_fields.h"
#include "converter/mgrs.h"
#include "converter/number_format.h"
#include "converter/point_name.h"
#include "converter/projections.h"
#include "geodesy/gauss_krueger.h"
#include "geodesy/units.h"
#include "geodesy/zones.h"

namespace vermatik {
namespace {

// Defaults of about a millimetre or finer in each unit: 0.000001 km is 1 mm, 0.00000001 degree of
// latitude about 1.1 mm, 0.00001 second about 0.3 mm.
constexpr int kMetreDecimals = 3;
constexpr int kKmDecimals = 6;
constexpr int kDegreeDecimals = 8;
constexpr int kSecondDecimals = 5;

// --header's names of the output's values, a height left out, in the order written.
std::array<std::string_view, 3> OutputNames(const ConverterOptions& o) {
  std::array<std::string_view, 3> names = RowOf(o.conversion.to).columns;
  if (o.conversion.to == System::Utm && (o.conversion.outputZonePrefix || !o.zoneColumn)) {
    names = {names[1], names[2], {}};
  }
  if ((IsGeographic(o.conversion.to) && o.lonlat) || o.conversion.outputNorthFirst) {
    std::swap(names[0], names[1]);
  }
  return names;
}

// The values a line of the output holds, with `heights` height read.
int OutputColumns(const ConverterOptions& o, int heights) {
  const System to = o.conversion.to;
  const auto names = OutputNames(o);
  const int values = static_cast<int>(
      std::count_if(names.begin(), names.end(), [](std::string_view n) { return !n.empty(); }));
  if (!RowOf(to).height) return values;
  // Angles and grid values from a cartesian input carry its ellipsoidal height.
  if (to == System::Utm || to == System::Mgrs) return values + heights;
  return values + (heights > 0 || IsCartesian(o.conversion.from) ? 1 : 0);
}

// The letter after a UTM zone, as ReadUtmZoneLetter takes it: the hemisphere (GeoConvert's
// 34s) or the latitude band of the window's label (32U, 32 U), which the position is checked
// against; a letter it refuses, said in the line's error.
ConversionFault TakeZoneLetter(char letter, SystemValues& in) {
  const UtmZoneLetter read = ReadUtmZoneLetter(letter);
  if (read.kind == UtmZoneLetterKind::kAmbiguous) {
    const std::string zone = std::to_string(in.zone);
    return {ConversionError::kZone,
            "UTM zone " + zone +
                "S: S is the southern hemisphere as well as latitude band S "
                "(32 to 40 N); write " +
                zone + "s for the south, or the zone alone in the north"};
  }
  if (read.kind == UtmZoneLetterKind::kUnknown) {
    return {ConversionError::kZone,
            std::string("UTM zone letter ") + letter +
                " is neither a hemisphere (n, s) nor a latitude band (C to X)"};
  }
  in.south = read.south;
  in.band = read.band;
  return {};
}

// Values from..to of `values`, where each ends at its entry in `ends` (the separator after
// it), written set apart by the separator, each in quotes where `quote`. Inline: a line of
// --columns calls it for each of its values.
[[gnu::always_inline]] inline void AppendValues(const std::string& values,
                                                const std::vector<std::size_t>& ends,
                                                std::size_t from, std::size_t to,
                                                const std::string& separator, bool quote,
                                                std::string& out) {
  for (std::size_t v = from; v < to; ++v) {
    if (v > from) out.append(separator);
    const std::size_t begin = v == 0 ? 0 : ends[v - 1] + separator.size();
    if (quote) out.push_back('"');
    out.append(values, begin, ends[v] - begin);
    if (quote) out.push_back('"');
  }
}

}  // namespace

// A point name is written in quotes, as RFC 4180 has it, where the reading would not take it
// back as one: where it holds a separator the reading ends a name at (the output's own, or
// one before it of ';', tab and ',', a semicolon and a tab both where the output's is either,
// as the reading takes whichever comes first; any of them and blanks where the output's is
// none of those), or begins with a quote that does not enclose it; between commas also where
// the text after the numbers holds a semicolon or a tab, which the reading would end the name
// at; and where it holds a position after its first word (P 48.5 11.25 Turm) or stands before
// an MGRS reference, where it holds any of them. A quoted one stays as it came.
void LineConverter::AppendName(std::string_view id, std::string_view rest, std::string& out) const {
  constexpr std::string_view kReadingOrder = ";\t,";
  std::string_view ends = " \t;,";
  for (std::size_t i = 0; i < kReadingOrder.size(); ++i) {
    if (o_.separator.find(kReadingOrder[i]) != std::string::npos) {
      ends = kReadingOrder.substr(0, std::max<std::size_t>(i + 1, 2));
      break;
    }
  }
  // Enclosed in quotes, each quote inside doubled.
  const bool quoted = id.starts_with('"') && ClosingQuote(id, 0) == id.size() - 1;
  // An MGRS line's name is tried as its first word first, ended by any of them; a name with a
  // position after its first word would be read as a name and its numbers.
  if (o_.conversion.to == System::Mgrs || NumbersAfterFirstWord(id) >= 2) ends = " \t;,";
  const bool restEnds = ends.size() == kReadingOrder.size() &&
                        rest.find_first_of(kReadingOrder.substr(0, 2)) != std::string_view::npos;
  if (quoted ||
      (id.find_first_of(ends) == std::string_view::npos && !id.starts_with('"') && !restEnds)) {
    out.append(id);
    return;
  }
  out.push_back('"');
  for (const char c : id) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

LineConverter::LineConverter(const ConverterOptions& o, const Beta2007Grid* grid)
    : o_(o),
      grid_(grid),
      shape_(InputShape(o)),
      lineEnd_(o.crlf ? "\r\n" : "\n"),
      mark_(o.decimalComma ? ',' : '.') {
  const int p = o.precision.value_or(-1);
  metres_ = p >= 0 ? p : kMetreDecimals;
  gridDecimals_ = p >= 0 ? p : (o.km ? kKmDecimals : kMetreDecimals);
  degrees_ = p >= 0 ? p : (o.dms ? kSecondDecimals : kDegreeDecimals);
  mgrsDigits_ = p >= 0 && p <= kMgrsMaxDigits ? p : kMgrsMetreDigits;
  // -p counts the reference's digits, not the height's decimals
  if (o.conversion.to == System::Mgrs) metres_ = kMetreDecimals;
  columns_[0] = OutputColumns(o, 0);
  columns_[1] = OutputColumns(o, 1);
}

ConversionFault LineConverter::Convert(std::string_view line, std::string& out) {
  SystemValues in;
  std::string_view id;
  std::string_view rest;
  ConversionFault fault;
  const ParsedLine::Kind kind = o_.conversion.from == System::Mgrs
                                    ? ReadMgrs(line, in, id, rest, fault)
                                    : ReadNumbers(line, in, id, rest, fault);
  if (kind == ParsedLine::Kind::PassThrough) {
    AppendUnchanged(line, out);
    return {};
  }
  SystemValues result;
  if (kind != ParsedLine::Kind::Error) fault = ConvertPosition(o_.conversion, grid_, in, result);
  if (!fault && !StaysInMillion(result)) {
    fault = {
        o_.conversion.to == System::Gk ? ConversionError::kRechtswert : ConversionError::kEasting,
        "the value would be written as one of the next million (write more decimals)"};
  }
  // An empty field after the numbers stays (P1;48.5;11.25;); an MGRS line has none.
  if (fault) {
    WriteFailed(in.hasHeight ? 1 : 0, id, rest, !rest.empty() || parsed_.restField, out);
    return fault;
  }
  if (shape_.columnCount > 0) {
    AppendColumns(result, out);
    return {};
  }
  if (o_.id) {
    AppendName(id, rest, out);
    out.append(o_.separator);
  }
  WriteValues(result, out);
  if (!rest.empty() || parsed_.restField) {
    out.append(o_.separator);
    out.append(rest);
  }
  out.append(lineEnd_);
  return {};
}

void LineConverter::AppendColumns(const SystemValues& r, std::string& out) {
  values_.clear();
  ends_.clear();
  WriteValues(r, values_, &ends_);
  WriteColumns(parsed_.fields, values_, ends_, false, out);
  out.append(lineEnd_);
}

void LineConverter::WriteColumns(const std::vector<Field>& fields, const std::string& values,
                                 const std::vector<std::size_t>& ends, bool quote,
                                 std::string& out) const {
  const int listed = shape_.columnCount;
  const int* const columns = shape_.columns;
  // One value in each field read; where the output has another count (geo to utm: three for
  // two), all of them in the place of the leftmost, the others' places dropped.
  const bool oneEach = static_cast<int>(ends.size()) == listed;
  const int leftmost = *std::min_element(columns, columns + listed);
  int last = static_cast<int>(fields.size()) - 1;
  for (int j = 0; j < listed; ++j) last = std::max(last, columns[j]);
  bool firstField = true;
  for (int i = 0; i <= last; ++i) {
    const int j = static_cast<int>(std::find(columns, columns + listed, i) - columns);
    if (j < listed && !oneEach && i != leftmost) continue;
    if (!firstField) out.append(o_.separator);
    firstField = false;
    if (j == listed) {
      if (i < static_cast<int>(fields.size())) out.append(fields[i].raw);
      continue;
    }
    // Value j in its field, or all of them in the leftmost's.
    const std::size_t from = oneEach ? static_cast<std::size_t>(j) : 0;
    AppendValues(values, ends, from, oneEach ? from + 1 : ends.size(), o_.separator, quote, out);
  }
}

void LineConverter::AppendHeader(std::string_view line, std::size_t number, std::string& out) {
  if (number != 1 || !SplitFields(line, FieldSeparator(line, false), headerFields_)) {
    AppendUnchanged(line, out);
    return;
  }
  const bool listed = !o_.columns.empty();
  const int heights = listed && shape_.columnCount > shape_.required ? 1 : 0;
  values_.clear();
  ends_.clear();
  const auto name = [&](std::string_view n) {
    if (!ends_.empty()) values_.append(o_.separator);
    values_.append(n);
    ends_.push_back(values_.size());
  };
  const auto names = OutputNames(o_);
  for (std::size_t j = 0; j < names.size() && !names[j].empty(); ++j) name(names[j]);
  while (static_cast<int>(ends_.size()) < Columns(heights)) name("height");
  if (listed) {
    const int leftmost = *std::min_element(shape_.columns, shape_.columns + shape_.columnCount);
    const bool quote = leftmost < static_cast<int>(headerFields_.size()) &&
                       headerFields_[leftmost].quoted;
    WriteColumns(headerFields_, values_, ends_, quote, out);
    out.append(lineEnd_);
    return;
  }
  // Without columns the names stand where a line's numbers stand: after a point number.
  const std::size_t first = o_.id ? 1 : 0;
  const std::size_t read = o_.conversion.from == System::Mgrs ? 1 : shape_.required;
  if (headerFields_.size() < first + read) {
    AppendUnchanged(line, out);
    return;
  }
  const bool quote = headerFields_[first].quoted;
  if (first > 0) {
    out.append(headerFields_[0].raw);
    out.append(o_.separator);
  }
  AppendValues(values_, ends_, 0, ends_.size(), o_.separator, quote, out);
  if (headerFields_.size() > first + read) {
    out.append(o_.separator);
    out.append(line.substr(headerFields_[first + read].at));
  }
  out.append(lineEnd_);
}

// id and rest are views into the caller's line, not copies. They are set before the error check so
// that a failed line still carries its point number and text.
ParsedLine::Kind LineConverter::ReadNumbers(std::string_view line, SystemValues& in,
                                            std::string_view& id, std::string_view& rest,
                                            ConversionFault& fault) {
  ParseLine(line, shape_, parsed_);
  id = parsed_.id;
  rest = parsed_.rest;
  if (parsed_.kind == ParsedLine::Kind::Error) {
    fault = {ConversionError::kLine, parsed_.error};
    return parsed_.kind;
  }
  if (parsed_.kind == ParsedLine::Kind::Values) {
    // Numbers that parsed well can still be refused here, for example a zone of 61, which turns
    // the kind into Error.
    fault = TakeValues(in);
    if (fault) return ParsedLine::Kind::Error;
  }
  return parsed_.kind;
}

ParsedLine::Kind LineConverter::ReadMgrs(std::string_view line, SystemValues& in,
                                         std::string_view& id, std::string_view& rest,
                                         ConversionFault& fault) {
  if (shape_.columnCount > 0) {
    ReadMgrsField(line);
  } else {
    ParseMgrsLine(line, o_.id, mgrs_);
  }
  id = mgrs_.id;
  rest = mgrs_.rest;
  if (mgrs_.kind == ParsedLine::Kind::Error) {
    fault = {ConversionError::kMgrs, mgrs_.error};
    return mgrs_.kind;
  }
  if (mgrs_.kind == ParsedLine::Kind::PassThrough) return mgrs_.kind;
  in.hasHeight = mgrs_.hasHeight;
  in.height = mgrs_.height;
  GeoDegrees centre;
  fault = MgrsToLatLon(mgrs_.reference, centre);
  if (fault) return ParsedLine::Kind::Error;
  in.lat = centre.lat;
  in.lon = centre.lon;
  return ParsedLine::Kind::Values;
}

void LineConverter::ReadMgrsField(std::string_view line) {
  std::vector<Field>& fields = parsed_.fields;
  const auto fail = [&](std::string why) {
    mgrs_.kind = ParsedLine::Kind::Error;
    mgrs_.error = std::move(why);
  };
  mgrs_ = MgrsLine();
  fields.clear();
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos || line[first] == '#') return;
  // A reference holds no comma: one does not make the line's commas decimal.
  if (!SplitFields(line, FieldSeparator(line, false), fields)) {
    fields.clear();
    return fail("a quote that is not closed, or text after a closing quote (RFC 4180)");
  }
  const int column = shape_.columns[0];
  const std::string label = "column " + std::to_string(column + 1);
  if (column >= static_cast<int>(fields.size())) {
    return fail(label + " is missing: the line has " + std::to_string(fields.size()));
  }
  const std::string_view text = fields[column].content;
  ParseMgrsLine(text, false, mgrs_);
  if (mgrs_.kind == ParsedLine::Kind::PassThrough) return fail(label + " is empty");
  if (mgrs_.kind == ParsedLine::Kind::Error) return fail(label + ": " + mgrs_.error);
  if (mgrs_.hasHeight || !mgrs_.rest.empty()) {
    mgrs_.rest = {};
    return fail(label + " holds more than an MGRS reference: " + QuotedWord(text));
  }
}

void LineConverter::AppendOverlong(std::string& out) {
  parsed_.fields.clear();
  WriteFailed(0, {}, {}, false, out);
}

// A Rechtswert (or a UTM easting with its zone in front) a hair below its million's edge
// could be rounded up into the next million by the decimals written, and read back as the
// next strip or zone.
bool LineConverter::StaysInMillion(const SystemValues& r) const {
  double v = 0.0;
  int decimals = metres_;
  double million = kStripMillion;  // in the unit written, and its inverse
  double inverse = 1.0 / kStripMillion;
  if (o_.conversion.to == System::Gk) {
    v = o_.km ? r.grid.easting / kMetresPerKm : r.grid.easting;
    decimals = gridDecimals_;
    if (o_.km) {
      million = kStripMillion / kMetresPerKm;
      inverse = kMetresPerKm / kStripMillion;
    }
  } else if (o_.conversion.to == System::Utm && o_.conversion.outputZonePrefix) {
    v = r.grid.easting + r.zone * kStripMillion;
  } else {
    return true;
  }
  // Most values lie far inside their million: told by a product, which is off by far less than
  // the margin here, instead of a division on every line.
  constexpr double kFar = 2.0;  // twice the edge below
  if (v > 0.0 && v < kStrips * kStripMillion) {
    const double inMillion = v - static_cast<double>(static_cast<int>(v * inverse)) * million;
    if (inMillion >= kFar && inMillion <= million - kFar) return true;
  }
  const double above = std::ceil(v / million) * million - v;
  if (!(above < 1.0)) return true;  // more than a metre (or a millimetre) from the edge
  std::string text;
  AppendFixed(text, v, decimals);
  return std::floor(std::strtod(text.c_str(), nullptr) / million) == std::floor(v / million);
}

void LineConverter::AppendUnchanged(std::string_view line, std::string& out) const {
  out.append(line);
  out.append(lineEnd_);
}

ConversionFault LineConverter::TakeValues(SystemValues& in) const {
  const double* v = parsed_.values;
  const int n = parsed_.count;
  switch (o_.conversion.from) {
    case System::Geo:
    case System::Gps:
    case System::Gk:
    case System::PseudoMercator: {
      const double scale = (o_.conversion.from == System::Gk && o_.km) ? kMetresPerKm : 1.0;
      const bool swap = o_.conversion.inputNorthFirst;
      const double first = v[swap ? 1 : 0] * scale;
      const double second = v[swap ? 0 : 1] * scale;
      if (IsGeographic(o_.conversion.from)) {
        in.lat = LatitudeDegrees(first);
        in.lon = LongitudeDegrees(second);
      } else {
        in.grid = {first, second};
      }
      in.hasHeight = n > 2;
      in.height = v[2];
      return {};
    }
    case System::Utm:
      if (o_.conversion.inputZonePrefix) {
        const double zone = std::floor(v[0] / kStripMillion);
        in.zone = (zone >= 1.0 && zone <= kUtmZones) ? static_cast<int>(zone) : 0;
        in.grid = {v[0] - zone * kStripMillion, v[1]};
        in.hasHeight = n > 2;
        in.height = v[2];
        if (in.zone == 0) {
          return {ConversionError::kZone, "easting " + ShortNumber(v[0]) +
                                              " carries no UTM zone (1 to " +
                                              std::to_string(kUtmZones) + ") in its millions"};
        }
        if (o_.conversion.inputZone && in.zone != *o_.conversion.inputZone) {
          return {ConversionError::kZone,
                  "easting " + ShortNumber(v[0]) + " lies in UTM zone " + std::to_string(in.zone) +
                      ", not in the input's zone " + std::to_string(*o_.conversion.inputZone)};
        }
        return {};
      }
      if (o_.conversion.inputZone) {
        in.zone = *o_.conversion.inputZone;
        in.south = o_.conversion.inputSouth;
        in.grid = {v[0], v[1]};
        in.hasHeight = n > 2;
        in.height = v[2];
        return {};
      }
      in.zone = (v[0] >= 1.0 && v[0] <= kUtmZones && v[0] == std::floor(v[0]))
                    ? static_cast<int>(v[0])
                    : 0;
      in.grid = {v[1], v[2]};
      in.hasHeight = n > 3;
      in.height = v[3];
      if (in.zone == 0) {
        return {ConversionError::kZone, "UTM zone " + ShortNumber(v[0]) +
                                            " is not a whole number from 1 to " +
                                            std::to_string(kUtmZones)};
      }
      return TakeZoneLetter(parsed_.zoneLetter, in);
    case System::Xyz:
    case System::XyzGps:
      in.xyz = {v[0], v[1], v[2]};
      return {};
    case System::Mgrs:  // read by ConvertMgrs
      break;
  }
  return {ConversionError::kLine, ""};
}

void LineConverter::WriteValues(const SystemValues& r, std::string& out,
                                std::vector<std::size_t>* ends) const {
  // The separator between values; where ends are asked for, each value's end before it.
  const std::string& separator = o_.separator;
  const auto separate = [&] {
    if (ends != nullptr) ends->push_back(out.size());
    out.append(separator);
  };
  switch (o_.conversion.to) {
    case System::Geo:
    case System::Gps: {
      const auto angle = [&](double v, Axis axis) {
        if (o_.dms) {
          AppendDms(out, v, degrees_, axis, mark_);
        } else {
          AppendFixed(out, v, degrees_, mark_);
        }
      };
      if (o_.lonlat) {
        angle(r.lon.value, Axis::Longitude);
        separate();
        angle(r.lat.value, Axis::Latitude);
      } else {
        angle(r.lat.value, Axis::Latitude);
        separate();
        angle(r.lon.value, Axis::Longitude);
      }
      break;
    }
    case System::Gk: {
      const double scale = o_.km ? 1.0 / kMetresPerKm : 1.0;
      const bool swap = o_.conversion.outputNorthFirst;
      AppendFixed(out, (swap ? r.grid.northing : r.grid.easting) * scale, gridDecimals_, mark_);
      separate();
      AppendFixed(out, (swap ? r.grid.easting : r.grid.northing) * scale, gridDecimals_, mark_);
      break;
    }
    case System::PseudoMercator:
      AppendFixed(out, r.grid.easting, metres_, mark_);
      separate();
      AppendFixed(out, r.grid.northing, metres_, mark_);
      break;
    case System::Utm:
      if (o_.conversion.outputZonePrefix) {
        AppendFixed(out, r.grid.easting + r.zone * kStripMillion, metres_, mark_);
      } else {
        if (o_.zoneColumn) {
          char zone[12];  // any int
          out.append(zone, std::to_chars(zone, zone + sizeof zone, r.zone).ptr);
          if (r.south) out.push_back('s');  // GeoConvert's form; the north as always
          separate();
        }
        AppendFixed(out, r.grid.easting, metres_, mark_);
      }
      separate();
      AppendFixed(out, r.grid.northing, metres_, mark_);
      break;
    case System::Mgrs:
      // The position was checked to lie in range.
      AppendMgrs(out, {r.lat, r.lon}, mgrsDigits_);
      break;
    case System::Xyz:
    case System::XyzGps:
      AppendFixed(out, r.xyz.x, metres_, mark_);
      separate();
      AppendFixed(out, r.xyz.y, metres_, mark_);
      separate();
      AppendFixed(out, r.xyz.z, metres_, mark_);
      if (ends != nullptr) ends->push_back(out.size());
      return;
  }
  if (r.hasHeight) {
    separate();
    AppendFixed(out, r.height, metres_, mark_);
  }
  if (ends != nullptr) ends->push_back(out.size());
}

void LineConverter::WriteFailed(int heights, std::string_view id, std::string_view rest,
                                bool restField, std::string& out) {
  if (!o_.columns.empty() && !parsed_.fields.empty()) {
    values_.clear();
    ends_.clear();
    for (int i = 0; i < Columns(heights); ++i) {
      if (i > 0) values_.append(o_.separator);
      values_.push_back('*');
      ends_.push_back(values_.size());
    }
    WriteColumns(parsed_.fields, values_, ends_, false, out);
    out.append(lineEnd_);
    return;
  }
  if (o_.id && !id.empty()) {
    AppendName(id, rest, out);
    out.append(o_.separator);
  }
  const int columns = Columns(heights);
  for (int i = 0; i < columns; ++i) {
    if (i > 0) out.append(o_.separator);
    out.push_back('*');
  }
  if (restField) {
    out.append(o_.separator);
    out.append(rest);
  }
  out.append(lineEnd_);
}

}  // namespace vermatik
