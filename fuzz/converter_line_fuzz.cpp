// vermatik-convert's lines: whatever a line holds, between any two systems and with any of the
// line options, its conversion returns one output line with the line end, failed lines start
// with the point number or a star, and the text that passes through is the line's own tail.
// And its values: a converted line, written to full precision, reads back through the
// inverse conversion to its input (a millimetre, or a part in 1e10 of large coordinates), and
// what it writes at the precision asked reads back too, MGRS references and EPSG codes
// included, between blanks and each other separator. The options are made as the command
// line makes them.

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "converter/line_converter.h"
#include "converter/line_parser.h"
#include "converter/mgrs_line.h"
#include "converter/options.h"
#include "engine/beta2007_grid.h"
#include "fuzz/fuzz_support.h"

namespace {

// Sixteen systems: the converter's own names and EPSG codes of each kind.
constexpr const char* kSystems[16] = {"geo",        "gps",        "gk",         "utm",
                                      "xyz",        "xyz-gps",    "mgrs",       "EPSG:4314",
                                      "EPSG:4258",  "EPSG:4326",  "EPSG:4936",  "EPSG:4978",
                                      "EPSG:31467", "EPSG:25832", "EPSG:32633", "EPSG:32733"};

bool IsEpsg(std::string_view name) { return name.starts_with("EPSG:"); }

// The options of a fuzz input, as the command line gives them; only those that fit the
// systems, so that the line options reach every pair.
struct Choice {
  std::string_view from;
  std::string_view to;
  bool beta2007 = false;
  bool neighbour = false;
  bool strip = false;
  bool zone = false;
  bool km = false;
  bool zonePrefix = false;
  bool lonlat = false;
  bool id = false;
  bool dms = false;
  bool crlf = false;
  bool decimalComma = false;
  int precision = -1;
};

std::optional<vermatik::ConverterOptions> Options(const Choice& c, std::string& strip,
                                                  std::string& zone) {
  using vermatik::System;
  const auto from = vermatik::SystemByName(c.from);
  const auto to = vermatik::SystemByName(c.to);
  if (!from || !to) return std::nullopt;
  const auto uses = [&](System s) { return from->system == s || to->system == s; };
  const bool epsgStrip = from->strip || to->strip;
  const bool epsgZone = from->zone || to->zone;
  std::vector<std::string_view> args = {"-f", c.from, "-t", c.to};
  if (IsEpsg(c.from) && IsEpsg(c.to)) {
    if (c.beta2007) args.insert(args.end(), {"--shift", "helmert"});
  } else {
    args.insert(args.end(), {"--shift", c.beta2007 ? "beta2007" : "helmert"});
  }
  if (c.km && uses(System::Gk)) args.push_back("--km");
  if (!strip.empty() && uses(System::Gk) && !epsgStrip) {
    args.insert(args.end(), {"--strip", strip});
  } else if (c.neighbour && to->system == System::Gk && !epsgStrip) {
    args.push_back("--neighbour");
  }
  if (!zone.empty() && to->system == System::Utm && !epsgZone) {
    args.insert(args.end(), {"--zone", zone});
  }
  if (c.zonePrefix && uses(System::Utm) && !epsgZone) args.push_back("--zone-prefix");
  if (c.lonlat && (vermatik::IsGeographic(from->system) || vermatik::IsGeographic(to->system))) {
    args.push_back("--lonlat");
  }
  if (c.id) args.push_back("--id");
  if (c.dms && vermatik::IsGeographic(to->system)) args.push_back("--dms");
  if (c.crlf) args.push_back("--crlf");
  if (c.decimalComma) args.push_back("--decimal-comma");
  std::string precision;
  if (c.precision >= 0) {
    precision = std::to_string(to->system == System::Mgrs ? c.precision % 12 : c.precision);
    args.insert(args.end(), {"-p", precision});
  }
  std::string error;
  auto o = vermatik::ParseArguments(args, error);
  if (!o) std::fprintf(stderr, "options refused: %s\n", error.c_str());
  FUZZ_CHECK(o.has_value());
  return o;
}

const vermatik::Beta2007Grid* Grid() {
  static const std::unique_ptr<vermatik::Beta2007Grid> grid = [] {
    std::string error;
    return vermatik::Beta2007Grid::Open(error);
  }();
  return grid.get();
}

constexpr double kMillion = 1000000.0;
constexpr double kSouthFalseNorthing = 10000000.0;

bool SouthLetter(char letter) {
  const char band = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A')
                                                     : letter;
  return letter == 's' || (band >= 'C' && band <= 'M' && letter != 'N' && letter != 'n');
}

// X/Y/Z to geographic holds its accuracy for heights from -1000 km to 10 000 km, and a height
// is read back only as far as a number's digits are read.
constexpr double kLowest = -1000e3;
constexpr double kHighest = 10000e3;

bool HeightInRange(const vermatik::ConverterOptions& o, const vermatik::ParsedLine& in) {
  constexpr double kPolarRadius = 6356e3;
  constexpr double kEquatorRadius = 6379e3;
  if (vermatik::IsCartesian(o.conversion.from)) {
    const double r = std::hypot(in.values[0], in.values[1], in.values[2]);
    return r >= kPolarRadius + kLowest && r <= kEquatorRadius + kHighest;
  }
  return !(in.count > vermatik::InputShape(o).required) ||
         (in.values[in.count - 1] >= kLowest && in.values[in.count - 1] <= kHighest);
}

bool LineHeightInRange(const vermatik::ConverterOptions& o, std::string_view line) {
  if (o.conversion.from == vermatik::System::Mgrs) {
    vermatik::MgrsLine mgrs;
    vermatik::ParseMgrsLine(line, o.id, mgrs);
    return !mgrs.hasHeight || (mgrs.height >= kLowest && mgrs.height <= kHighest);
  }
  vermatik::ParsedLine in;
  vermatik::ParseLine(line, vermatik::InputShape(o), in);
  return in.kind != vermatik::ParsedLine::Kind::Values || HeightInRange(o, in);
}

// The way back reads the lines as the way there wrote them.
void TakeLineOptions(const vermatik::ConverterOptions& o, Choice& back) {
  back.neighbour = false;
  back.crlf = false;
  back.km = o.km;
  back.zonePrefix = o.zonePrefix;
  back.lonlat = o.lonlat;
  back.id = o.id;
}

// The options of the way back, at full precision, in the strip or zone the input named.
std::optional<vermatik::ConverterOptions> Back(Choice c, const vermatik::ConverterOptions& o,
                                               const double expected[4]) {
  using vermatik::System;
  std::swap(c.from, c.to);
  TakeLineOptions(o, c);
  std::string strip;
  std::string zone;
  const double km = o.km ? 1000.0 : 1.0;
  if (o.conversion.from == System::Gk && !o.conversion.inputStrip) {
    strip = std::to_string(static_cast<int>(std::floor(expected[0] * km / kMillion)));
  }
  if (o.conversion.from == System::Utm && !o.conversion.inputZone) {
    zone = std::to_string(static_cast<int>(
        o.conversion.inputZonePrefix ? std::floor(expected[0] / kMillion) : expected[0]));
  }
  // An EPSG code's strip or zone on the other side leaves no way to force them.
  const auto other = vermatik::SystemByName(c.from);
  if (other && ((!strip.empty() && other->strip) || (!zone.empty() && other->zone))) {
    return std::nullopt;
  }
  c.precision = 17;
  c.crlf = false;
  return Options(c, strip, zone);
}

// The line through the conversion and back at full precision must give its values again.
void CheckReadsBack(const Choice& c, const vermatik::ConverterOptions& o,
                    const vermatik::Beta2007Grid* grid, std::string_view line) {
  using vermatik::System;
  // A reference is truncated to its square: it reads back to the square, not to the point.
  if (o.conversion.from == System::Mgrs || o.conversion.to == System::Mgrs) return;
  vermatik::ConverterOptions there = o;
  there.precision = 17;
  there.crlf = false;
  vermatik::ParsedLine in;
  vermatik::ParseLine(line, vermatik::InputShape(there), in);
  if (in.kind != vermatik::ParsedLine::Kind::Values) return;
  if (o.id && in.id.empty()) return;  // an empty point number is no field to read back
  if (!HeightInRange(there, in)) return;
  std::string forward;
  if (vermatik::LineConverter(there, grid).Convert(line, forward)) return;
  forward.pop_back();  // the line end

  double expected[4] = {in.values[0], in.values[1], in.values[2], in.values[3]};
  const double km = o.km ? 1000.0 : 1.0;
  if (o.conversion.from == System::Gk) {
    double rechtswert = expected[0] * km;
    const auto strip = o.conversion.inputStrip ? o.conversion.inputStrip : o.conversion.strip;
    if (std::floor(rechtswert / kMillion) == 0.0 && strip) rechtswert += *strip * kMillion;
    expected[0] = rechtswert / km;
  }
  const std::optional<vermatik::ConverterOptions> back = Back(c, o, expected);
  if (!back) return;
  std::string backward;
  const vermatik::ConversionFault fault =
      vermatik::LineConverter(*back, grid).Convert(forward, backward);
  const bool readBack = !fault;
  // At the grid's edge the shifted position may lie just outside it.
  if (fault.kind == vermatik::ConversionError::kOutsideGrid) return;
  if (!readBack)
    std::fprintf(stderr, "%s\n-> %s\n-> %s\n", std::string(line).c_str(), forward.c_str(),
                 fault.reason.c_str());
  FUZZ_CHECK(readBack);
  backward.pop_back();
  vermatik::ParsedLine out;
  vermatik::ParseLine(backward, vermatik::InputShape(there), out);
  FUZZ_CHECK(out.kind == vermatik::ParsedLine::Kind::Values);
  FUZZ_CHECK(out.count == in.count || vermatik::IsCartesian(o.conversion.to));

  // Distances in metres, within a millimetre or a part in 1e10 of the coordinates' size.
  const auto within = [](double a, double b, double metresPerUnit) {
    const double size = std::fmax(std::fabs(a), std::fabs(b)) * metresPerUnit;
    return std::fabs(a - b) * metresPerUnit <= 0.001 + 1e-10 * size;
  };
  int from = 0;
  if (o.conversion.from == System::Utm && !o.conversion.inputZonePrefix &&
      !o.conversion.inputZone) {
    FUZZ_CHECK(out.values[0] == expected[0]);
    // Northings from the equator: on it the hemispheres meet (0 north, 10 000 km south).
    if (out.zoneLetter == 's') out.values[2] -= kSouthFalseNorthing;
    if (SouthLetter(in.zoneLetter)) expected[2] -= kSouthFalseNorthing;
    from = 1;
  }
  if (vermatik::IsGeographic(o.conversion.from)) {
    constexpr double kMetresPerDegree = 111320.0;
    const bool ok = within(out.values[0], expected[0], kMetresPerDegree) &&
                    within(std::remainder(std::remainder(out.values[1], 360.0) -
                                              std::remainder(expected[1], 360.0),
                                          360.0) *
                               std::cos(expected[0] * M_PI / 180.0),
                           0.0, kMetresPerDegree);
    if (!ok)
      std::fprintf(stderr, "%s\n-> %s\n-> %s\n", std::string(line).c_str(), forward.c_str(),
                   backward.c_str());
    FUZZ_CHECK(ok);
    from = 2;
  }
  for (int i = from; i < in.count; ++i) {
    const bool ok =
        within(out.values[i], expected[i], o.conversion.from == System::Gk && i < 2 ? km : 1.0);
    if (!ok)
      std::fprintf(stderr, "%s\n-> %s\n-> %s\n", std::string(line).c_str(), forward.c_str(),
                   backward.c_str());
    FUZZ_CHECK(ok);
  }
}

// What the line gave at the precision asked reads back, though only to that precision: a
// position written is one the converter takes, into degrees on its datum (the way on to the
// input's system may end beyond the input's domain by the rounding).
void CheckWrittenReadsBack(const Choice& c, const vermatik::ConverterOptions& o,
                           const vermatik::Beta2007Grid* grid, std::string written) {
  using vermatik::System;
  if (written.ends_with("\r\n")) written.pop_back();
  written.pop_back();
  if (o.id && written.starts_with(o.separator)) return;  // an empty point number, no field
  Choice back = c;
  back.from = c.to;
  back.to = vermatik::OnBessel(o.conversion.to) ? "geo" : "gps";
  TakeLineOptions(o, back);
  back.precision = -1;
  back.dms = false;
  std::string strip;
  std::string zone;
  const std::optional<vermatik::ConverterOptions> options = Options(back, strip, zone);
  if (!options) return;
  std::string again;
  const vermatik::ConversionFault fault =
      vermatik::LineConverter(*options, grid).Convert(written, again);
  if (fault && fault.kind != vermatik::ConversionError::kOutsideGrid) {
    std::fprintf(stderr, "%.*s -> %s -> %s\n", static_cast<int>(c.from.size()), c.from.data(),
                 written.c_str(), fault.reason.c_str());
  }
  FUZZ_CHECK(!fault || fault.kind == vermatik::ConversionError::kOutsideGrid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vermatik::fuzz::FuzzInput input(data, size);
  const std::uint8_t systems = input.Byte();
  const std::uint8_t flags = input.Byte();
  Choice c;
  c.from = kSystems[systems & 0x0F];
  c.to = kSystems[systems >> 4];
  c.beta2007 = (flags & 1) != 0;
  c.neighbour = (flags & 2) != 0;
  std::string strip = (flags & 4) ? "3" : "";
  std::string zone = (flags & 8) ? "33" : "";
  c.km = (flags & 16) != 0;
  c.zonePrefix = (flags & 32) != 0;
  c.lonlat = (flags & 64) != 0;
  c.id = (flags & 128) != 0;
  c.dms = (systems & 0x0F) >= 12;
  c.crlf = (systems & 1) != 0;
  if (systems & 2) c.precision = systems % 18;
  c.decimalComma = (systems & 4) != 0;
  const std::optional<vermatik::ConverterOptions> parsed = Options(c, strip, zone);
  if (!parsed) return 0;
  const vermatik::ConverterOptions& o = *parsed;
  const vermatik::Beta2007Grid* grid =
      o.conversion.shift == vermatik::DatumShift::Beta2007 ? Grid() : nullptr;
  vermatik::LineConverter converter(o, grid);
  const std::string_view lineEnd = o.crlf ? "\r\n" : "\n";
  // The same lines with --columns: the numbers from the second field on, the first passing.
  vermatik::ConverterOptions picked = o;
  picked.id = false;
  for (int i = 1; i <= vermatik::InputShape(o).required; ++i) picked.columns.push_back(i);
  vermatik::LineConverter pickedConverter(picked, grid);
  const bool pick = o.conversion.from != vermatik::System::Mgrs;
  // The same lines written with each other separator the reading knows, one a line (by its
  // length, so that an input keeps its meaning), read back too. Between commas, whole numbers
  // (-p 0) could be joined or parted by them (3500000,5300000,100): no form to read back.
  std::vector<vermatik::ConverterOptions> separated;
  const bool wholeNumbers = o.precision == 0 && o.conversion.to != vermatik::System::Mgrs;
  for (const char* separator : {";", "\t", ","}) {
    if (*separator == ',' && (o.decimalComma || wholeNumbers)) continue;
    separated.push_back(o);
    separated.back().separator = separator;
  }

  const std::string_view text = input.Rest();
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.find('\r') != std::string_view::npos) continue;  // the reader splits there

    std::string out;
    const vermatik::ConversionFault fault = converter.Convert(line, out);
    const bool converted = !fault;
    FUZZ_CHECK(out.size() >= lineEnd.size());
    FUZZ_CHECK(out.substr(out.size() - lineEnd.size()) == lineEnd);
    FUZZ_CHECK(out.find('\n') == out.size() - 1);
    if (converted) FUZZ_CHECK(fault.reason.empty());
    if (!converted) {
      FUZZ_CHECK(!fault.reason.empty());
      FUZZ_CHECK(out[0] == '*' || o.id);
    }
    CheckReadsBack(c, o, grid, line);
    if (converted && LineHeightInRange(o, line)) CheckWrittenReadsBack(c, o, grid, out);
    {
      const vermatik::ConverterOptions& other = separated[line.size() % separated.size()];
      std::string written;
      const bool writtenOk = !vermatik::LineConverter(other, grid).Convert(line, written);
      CheckReadsBack(c, other, grid, line);
      if (writtenOk && LineHeightInRange(other, line)) {
        CheckWrittenReadsBack(c, other, grid, written);
      }
    }
    if (pick) {
      std::string columns;
      pickedConverter.Convert(line, columns);
      FUZZ_CHECK(columns.size() >= lineEnd.size());
      FUZZ_CHECK(columns.substr(columns.size() - lineEnd.size()) == lineEnd);
      FUZZ_CHECK(columns.find('\n') == columns.size() - 1);
    }

    vermatik::LineShape shape;
    shape.id = o.id;
    shape.angles = true;
    vermatik::ParsedLine parsed;
    vermatik::ParseLine(line, shape, parsed);
    // What passes through is a view of the line's own tail.
    if (!parsed.rest.empty()) {
      FUZZ_CHECK(parsed.rest.data() >= line.data());
      FUZZ_CHECK(parsed.rest.data() + parsed.rest.size() == line.data() + line.size());
    }
    if (parsed.kind == vermatik::ParsedLine::Kind::Values) {
      FUZZ_CHECK(parsed.count >= 2 && parsed.count <= 3);
      FUZZ_CHECK(parsed.values[1] == parsed.values[1]);
      FUZZ_CHECK(parsed.values[0] == parsed.values[0]);  // never NaN
    }
  }
  return 0;
}
