// vermatik-convert's lines: whatever a line holds, between any two systems and with any of the
// line options, its conversion returns one output line with the line end, failed lines start
// with the point number or a star, and the text that passes through is the line's own tail.

#include <memory>
#include <string>
#include <string_view>

#include "convert/beta2007_grid.h"
#include "converter/line_converter.h"
#include "converter/line_parser.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr vermatik::System kSystems[] = {vermatik::System::Geo, vermatik::System::Gps,
                                         vermatik::System::Gk,  vermatik::System::Utm,
                                         vermatik::System::Xyz, vermatik::System::XyzGps};

const vermatik::Beta2007Grid* Grid() {
  static const std::unique_ptr<vermatik::Beta2007Grid> grid = [] {
    std::string error;
    return vermatik::Beta2007Grid::Open(error);
  }();
  return grid.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vermatik::fuzz::FuzzInput input(data, size);
  const std::uint8_t systems = input.Byte();
  const std::uint8_t flags = input.Byte();
  vermatik::ConverterOptions o;
  o.conversion.from = kSystems[(systems & 0x0F) % 6];
  o.conversion.to = kSystems[(systems >> 4) % 6];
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
    std::string reason;
    const bool converted = converter.Convert(line, out, reason);
    FUZZ_CHECK(out.size() >= lineEnd.size());
    FUZZ_CHECK(out.substr(out.size() - lineEnd.size()) == lineEnd);
    FUZZ_CHECK(out.find('\n') == out.size() - 1);
    if (converted) FUZZ_CHECK(reason.empty());
    if (!converted) {
      FUZZ_CHECK(!reason.empty());
      FUZZ_CHECK(out[0] == '*' || o.id);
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
      FUZZ_CHECK(parsed.values[0] == parsed.values[0]);  // never NaN
    }
  }
  return 0;
}
