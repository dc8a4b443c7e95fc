// vermatik-convert's lines: whatever a line holds, between any two systems and with any of the
// line options, its conversion returns one output line with the line end, failed lines start
// with the point number or a star, and the text that passes through is the line's own tail.
// And its values: a converted line, written to full precision, reads back through the
// inverse conversion to its input (a millimetre, or a part in 1e10 of large coordinates).

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "converter/line_converter.h"
#include "converter/line_parser.h"
#include "engine/beta2007_grid.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr vermatik::System kSystems[] = {
    vermatik::System::Geo, vermatik::System::Gps,    vermatik::System::Gk,  vermatik::System::Utm,
    vermatik::System::Xyz, vermatik::System::XyzGps, vermatik::System::Mgrs};
constexpr std::size_t kSystemCount = sizeof kSystems / sizeof kSystems[0];

const vermatik::Beta2007Grid* Grid() {
  static const std::unique_ptr<vermatik::Beta2007Grid> grid = [] {
    std::string error;
    return vermatik::Beta2007Grid::Open(error);
  }();
  return grid.get();
}

// The shape of a line of the options' input system, as the converter reads it.
vermatik::LineShape ShapeOf(const vermatik::ConverterOptions& o) {
  vermatik::LineShape shape;
  shape.id = o.id;
  shape.lonlat = o.lonlat;
  switch (o.conversion.from) {
    case vermatik::System::Geo:
    case vermatik::System::Gps:
      shape.angles = true;
      break;
    case vermatik::System::Gk:
      break;
    case vermatik::System::Utm:
      shape.required = o.zonePrefix ? 2 : 3;
      shape.zoneField = !o.zonePrefix;
      break;
    case vermatik::System::Xyz:
    case vermatik::System::XyzGps:
      shape.required = 3;
      shape.optionalHeight = false;
      break;
    case vermatik::System::Mgrs:  // a line of its own kind, checked for its shape only
      break;
  }
  return shape;
}

constexpr double kMillion = 1000000.0;
constexpr double kSouthFalseNorthing = 10000000.0;

bool SouthLetter(char letter) {
  const char band = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A')
                                                     : letter;
  return letter == 's' || (band >= 'C' && band <= 'M' && letter != 'N' && letter != 'n');
}

// The line through the conversion and back at full precision must give its values again.
void CheckReadsBack(const vermatik::ConverterOptions& o, const vermatik::Beta2007Grid* grid,
                    std::string_view line) {
  using vermatik::System;
  // A reference is truncated to its square: it reads back to the square, not to the point.
  if (o.conversion.from == System::Mgrs || o.conversion.to == System::Mgrs) return;
  vermatik::ConverterOptions there = o;
  there.precision = 17;
  there.crlf = false;
  vermatik::ParsedLine in;
  vermatik::ParseLine(line, ShapeOf(there), in);
  if (in.kind != vermatik::ParsedLine::Kind::Values) return;
  if (o.id && in.id.empty()) return;  // an empty point number is no field to read back
  // X/Y/Z to geographic holds its accuracy for heights from -1000 km to 10 000 km.
  constexpr double kLowest = -1000e3;
  constexpr double kHighest = 10000e3;
  constexpr double kPolarRadius = 6356e3;
  constexpr double kEquatorRadius = 6379e3;
  if (vermatik::IsCartesian(there.conversion.from)) {
    const double r = std::hypot(in.values[0], in.values[1], in.values[2]);
    if (!(r >= kPolarRadius + kLowest && r <= kEquatorRadius + kHighest)) return;
  } else if (in.count > ShapeOf(there).required &&
             !(in.values[in.count - 1] >= kLowest && in.values[in.count - 1] <= kHighest)) {
    return;
  }
  std::string forward;
  if (vermatik::LineConverter(there, grid).Convert(line, forward)) return;
  forward.pop_back();  // the line end

  vermatik::ConverterOptions back = there;
  back.conversion.from = o.conversion.to;
  back.conversion.to = o.conversion.from;
  back.conversion.neighbour = false;
  back.conversion.strip.reset();
  back.conversion.zone.reset();
  double expected[4] = {in.values[0], in.values[1], in.values[2], in.values[3]};
  const double km = o.km ? 1000.0 : 1.0;
  if (o.conversion.from == System::Gk) {
    double rechtswert = expected[0] * km;
    if (std::floor(rechtswert / kMillion) == 0.0 && o.conversion.strip) {
      rechtswert += *o.conversion.strip * kMillion;
    }
    expected[0] = rechtswert / km;
    back.conversion.strip = static_cast<std::int32_t>(std::floor(rechtswert / kMillion));
  }
  if (o.conversion.from == System::Utm) {
    back.conversion.zone =
        static_cast<int>(o.zonePrefix ? std::floor(expected[0] / kMillion) : expected[0]);
  }
  std::string backward;
  const vermatik::ConversionFault fault =
      vermatik::LineConverter(back, grid).Convert(forward, backward);
  const bool readBack = !fault;
  // At the grid's edge the shifted position may lie just outside it.
  if (fault.kind == vermatik::ConversionError::kOutsideGrid) return;
  if (!readBack)
    std::fprintf(stderr, "%s\n-> %s\n-> %s\n", std::string(line).c_str(), forward.c_str(),
                 fault.reason.c_str());
  FUZZ_CHECK(readBack);
  backward.pop_back();
  vermatik::ParsedLine out;
  vermatik::ParseLine(backward, ShapeOf(there), out);
  FUZZ_CHECK(out.kind == vermatik::ParsedLine::Kind::Values);
  FUZZ_CHECK(out.count == in.count || vermatik::IsCartesian(o.conversion.to));

  // Distances in metres, within a millimetre or a part in 1e10 of the coordinates' size.
  const auto within = [](double a, double b, double metresPerUnit) {
    const double size = std::fmax(std::fabs(a), std::fabs(b)) * metresPerUnit;
    return std::fabs(a - b) * metresPerUnit <= 0.001 + 1e-10 * size;
  };
  int from = 0;
  if (o.conversion.from == System::Utm && !o.zonePrefix) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vermatik::fuzz::FuzzInput input(data, size);
  const std::uint8_t systems = input.Byte();
  const std::uint8_t flags = input.Byte();
  vermatik::ConverterOptions o;
  o.conversion.from = kSystems[(systems & 0x0F) % kSystemCount];
  o.conversion.to = kSystems[(systems >> 4) % kSystemCount];
  o.conversion.shift = (flags & 1) ? vermatik::DatumShift::Beta2007 : vermatik::DatumShift::Helmert;
  o.conversion.neighbour = (flags & 2) != 0;
  if (flags & 4) o.conversion.strip = 3;
  if (flags & 8) o.conversion.zone = 33;
  o.km = (flags & 16) != 0;
  o.zonePrefix = (flags & 32) != 0;
  o.lonlat = (flags & 64) != 0;
  o.id = (flags & 128) != 0;
  o.dms = (systems & 0x0F) >= 12;
  o.crlf = (systems & 1) != 0;
  if (systems & 2) o.precision = systems % 18;
  o.decimalComma = (systems & 4) != 0;
  const vermatik::Beta2007Grid* grid =
      o.conversion.shift == vermatik::DatumShift::Beta2007 ? Grid() : nullptr;
  vermatik::LineConverter converter(o, grid);
  const std::string_view lineEnd = o.crlf ? "\r\n" : "\n";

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
    CheckReadsBack(o, grid, line);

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
