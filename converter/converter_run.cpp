#include "converter/converter_run.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "convert/beta2007_grid.h"
#include "converter/line_parser.h"
#include "converter/line_reader.h"
#include "converter/number_format.h"
#include "converter/options.h"
#include "converter/system_conversion.h"

#ifndef VERMATIK_VERSION
#define VERMATIK_VERSION "unknown"
#endif

namespace vermatik {
namespace {

constexpr std::string_view kProgram = "vermatik-convert";
constexpr std::size_t kFlushAt = 1 << 16;
constexpr double kMetresPerKm = 1000.0;
constexpr double kZoneInEasting = 1000000.0;

constexpr int kMetreDecimals = 3;
constexpr int kKmDecimals = 6;
constexpr int kDegreeDecimals = 8;
constexpr int kSecondDecimals = 5;

LineShape ShapeOf(const ConverterOptions& o) {
  LineShape shape;
  shape.id = o.id;
  shape.lonlat = o.lonlat;
  switch (o.conversion.from) {
    case System::Geo:
    case System::Gps:
      shape.angles = true;
      break;
    case System::Gk:
      break;
    case System::Utm:
      shape.required = o.zonePrefix ? 2 : 3;
      break;
    case System::Xyz:
    case System::XyzGps:
      shape.required = 3;
      shape.optionalHeight = false;
      break;
  }
  return shape;
}

class Filter {
 public:
  Filter(const ConverterOptions& o, const Beta2007Grid* grid, std::FILE* out, std::FILE* err)
      : o_(o), grid_(grid), out_(out), err_(err), shape_(ShapeOf(o)) {
    lineEnd_ = o.crlf ? "\r\n" : "\n";
    const int p = o.precision.value_or(-1);
    metres_ = p >= 0 ? p : kMetreDecimals;
    gridDecimals_ = p >= 0 ? p : (o.km ? kKmDecimals : kMetreDecimals);
    degrees_ = p >= 0 ? p : (o.dms ? kSecondDecimals : kDegreeDecimals);
    text_.reserve(kFlushAt + 4096);
  }

  // Converts one stream; false when it could not be read to its end.
  bool Run(std::FILE* in, std::string_view name) {
    LineReader reader(in);
    std::string_view line;
    std::size_t number = 0;
    while (reader.Next(line)) {
      ++number;
      if (reader.Overlong()) {
        WriteError(name, number, "line longer than 1 MiB", 0, {}, {});
        continue;
      }
      Line(line, name, number);
      if (text_.size() >= kFlushAt) Flush();
    }
    Flush();
    if (reader.Failed()) {
      std::fprintf(err_, "%.*s: %.*s: read error after line %zu: %s\n",
                   static_cast<int>(kProgram.size()), kProgram.data(),
                   static_cast<int>(name.size()), name.data(), number, std::strerror(errno));
      return false;
    }
    return true;
  }

  bool AnyFailed() const { return failed_; }
  bool WriteFailed() { return Flush(), writeFailed_; }

 private:
  void Line(std::string_view line, std::string_view name, std::size_t number) {
    ParseLine(line, shape_, parsed_);
    if (parsed_.kind == ParsedLine::Kind::PassThrough) {
      text_.append(line);
      text_.append(lineEnd_);
      return;
    }
    if (parsed_.kind == ParsedLine::Kind::Error) {
      WriteError(name, number, parsed_.error, 0, parsed_.id, parsed_.rest);
      return;
    }
    SystemValues in;
    if (!TakeValues(in)) {
      WriteError(name, number, error_, in.hasHeight ? 1 : 0, parsed_.id, parsed_.rest);
      return;
    }
    SystemValues result;
    if (!ConvertPosition(o_.conversion, grid_, in, result, error_)) {
      WriteError(name, number, error_, in.hasHeight ? 1 : 0, parsed_.id, parsed_.rest);
      return;
    }
    if (o_.id) {
      text_.append(parsed_.id);
      text_.append(o_.separator);
    }
    WriteValues(result);
    if (!parsed_.rest.empty()) {
      text_.append(o_.separator);
      text_.append(parsed_.rest);
    }
    text_.append(lineEnd_);
  }

  bool TakeValues(SystemValues& in) {
    const double* v = parsed_.values;
    const int n = parsed_.count;
    switch (o_.conversion.from) {
      case System::Geo:
      case System::Gps:
      case System::Gk: {
        const double scale = (o_.conversion.from == System::Gk && o_.km) ? kMetresPerKm : 1.0;
        in.a = v[0] * scale;
        in.b = v[1] * scale;
        in.hasHeight = n > 2;
        in.c = v[2];
        return true;
      }
      case System::Utm:
        if (o_.zonePrefix) {
          const double zone = std::floor(v[0] / kZoneInEasting);
          in.zone = (zone >= 1.0 && zone <= 60.0) ? static_cast<int>(zone) : 0;
          in.a = v[0] - zone * kZoneInEasting;
          in.b = v[1];
          in.hasHeight = n > 2;
          in.c = v[2];
          if (in.zone == 0) {
            error_ = "easting " + ShortNumber(v[0]) +
                     " carries no UTM zone (1 to 60) in its millions";
            return false;
          }
          return true;
        }
        in.zone = (v[0] >= 1.0 && v[0] <= 60.0 && v[0] == std::floor(v[0]))
                      ? static_cast<int>(v[0])
                      : 0;
        in.a = v[1];
        in.b = v[2];
        in.hasHeight = n > 3;
        in.c = v[3];
        if (in.zone == 0) {
          error_ = "UTM zone " + ShortNumber(v[0]) + " is not a whole number from 1 to 60";
          return false;
        }
        return true;
      case System::Xyz:
      case System::XyzGps:
        in.a = v[0];
        in.b = v[1];
        in.c = v[2];
        return true;
    }
    return false;
  }

  void Number(double v, int decimals) { AppendFixed(text_, v, decimals); }

  void WriteValues(const SystemValues& r) {
    const std::string& sep = o_.separator;
    switch (o_.conversion.to) {
      case System::Geo:
      case System::Gps: {
        const auto angle = [&](double v, Axis axis) {
          if (o_.dms) {
            AppendDms(text_, v, degrees_, axis);
          } else {
            Number(v, degrees_);
          }
        };
        if (o_.lonlat) {
          angle(r.b, Axis::Longitude);
          text_.append(sep);
          angle(r.a, Axis::Latitude);
        } else {
          angle(r.a, Axis::Latitude);
          text_.append(sep);
          angle(r.b, Axis::Longitude);
        }
        break;
      }
      case System::Gk: {
        const double scale = o_.km ? 1.0 / kMetresPerKm : 1.0;
        Number(r.a * scale, gridDecimals_);
        text_.append(sep);
        Number(r.b * scale, gridDecimals_);
        break;
      }
      case System::Utm:
        if (o_.zonePrefix) {
          Number(r.a + r.zone * kZoneInEasting, metres_);
        } else {
          char zone[8];
          std::snprintf(zone, sizeof zone, "%d", r.zone);
          text_.append(zone);
          text_.append(sep);
          Number(r.a, metres_);
        }
        text_.append(sep);
        Number(r.b, metres_);
        break;
      case System::Xyz:
      case System::XyzGps:
        Number(r.a, metres_);
        text_.append(sep);
        Number(r.b, metres_);
        text_.append(sep);
        Number(r.c, metres_);
        return;
    }
    if (r.hasHeight) {
      text_.append(sep);
      Number(r.c, metres_);
    }
  }

  int Columns(int heights) const {
    switch (o_.conversion.to) {
      case System::Utm:
        return (o_.zonePrefix ? 2 : 3) + heights;
      case System::Xyz:
      case System::XyzGps:
        return 3;
      default:
        return 2 + (heights > 0 || IsCartesian(o_.conversion.from) ? 1 : 0);
    }
  }

  void WriteError(std::string_view name, std::size_t number, std::string_view reason,
                  int heights, std::string_view id, std::string_view rest) {
    failed_ = true;
    if (o_.id && !id.empty()) {
      text_.append(id);
      text_.append(o_.separator);
    }
    const int columns = Columns(heights);
    for (int i = 0; i < columns; ++i) {
      if (i > 0) text_.append(o_.separator);
      text_.push_back('*');
    }
    if (!rest.empty()) {
      text_.append(o_.separator);
      text_.append(rest);
    }
    text_.append(lineEnd_);
    // Standard error is unbuffered: what went before on standard output goes out first, so
    // 2>&1 keeps message and line in their order.
    Flush();
    std::fflush(out_);
    std::fprintf(err_, "%.*s: %.*s:%zu: %.*s\n", static_cast<int>(kProgram.size()),
                 kProgram.data(), static_cast<int>(name.size()), name.data(), number,
                 static_cast<int>(reason.size()), reason.data());
  }

  void Flush() {
    if (text_.empty()) return;
    if (std::fwrite(text_.data(), 1, text_.size(), out_) != text_.size()) writeFailed_ = true;
    text_.clear();
  }

  const ConverterOptions& o_;
  const Beta2007Grid* grid_;
  std::FILE* out_;
  std::FILE* err_;
  LineShape shape_;
  std::string_view lineEnd_;
  int metres_ = kMetreDecimals;
  int gridDecimals_ = kMetreDecimals;
  int degrees_ = kDegreeDecimals;
  ParsedLine parsed_;
  std::string error_;
  std::string text_;
  bool failed_ = false;
  bool writeFailed_ = false;
};

int Usage(std::FILE* err, std::string_view message) {
  std::fprintf(err, "%.*s: %.*s (see %.*s --help)\n", static_cast<int>(kProgram.size()),
               kProgram.data(), static_cast<int>(message.size()), message.data(),
               static_cast<int>(kProgram.size()), kProgram.data());
  return kExitUsage;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

int RunConverter(const std::vector<std::string_view>& args, std::FILE* in, std::FILE* out,
                 std::FILE* err) {
  std::string error;
  const auto options = ParseArguments(args, error);
  if (!options) return Usage(err, error);
  if (options->help) {
    std::fwrite(UsageText().data(), 1, UsageText().size(), out);
    return std::fflush(out) == 0 ? kExitConverted : kExitUsage;
  }
  if (options->version) {
    std::fprintf(out, "%.*s %s\n", static_cast<int>(kProgram.size()), kProgram.data(),
                 VERMATIK_VERSION);
    return std::fflush(out) == 0 ? kExitConverted : kExitUsage;
  }

  std::unique_ptr<Beta2007Grid> grid;
  const ConversionSettings& c = options->conversion;
  if (c.shift == DatumShift::Beta2007 && NeedsShift(c.from, c.to)) {
    grid = Beta2007Grid::Open(error);
    if (!grid) {
      std::fprintf(err, "%.*s: %s\n", static_cast<int>(kProgram.size()), kProgram.data(),
                   error.c_str());
      return kExitUsage;
    }
  }

  // Every file is opened before the first line is written, so a misspelt name costs no
  // half-written output.
  std::vector<std::string> names = options->files;
  if (names.empty()) names.emplace_back("-");
  std::vector<std::unique_ptr<std::FILE, FileCloser>> files;
  for (const std::string& name : names) {
    if (name == "-") {
      files.emplace_back(nullptr);
      continue;
    }
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) {
      std::fprintf(err, "%.*s: cannot open %s: %s\n", static_cast<int>(kProgram.size()),
                   kProgram.data(), name.c_str(), std::strerror(errno));
      return kExitUsage;
    }
    files.emplace_back(f);
  }

  Filter filter(*options, grid.get(), out, err);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::FILE* source = files[i] ? files[i].get() : in;
    if (!filter.Run(source, names[i])) return kExitUsage;
    files[i].reset();
  }
  if (filter.WriteFailed() || std::fflush(out) != 0 || std::ferror(out) != 0) {
    std::fprintf(err, "%.*s: cannot write the output: %s\n", static_cast<int>(kProgram.size()),
                 kProgram.data(), std::strerror(errno));
    return kExitUsage;
  }
  return filter.AnyFailed() ? kExitLinesFailed : kExitConverted;
}

}  // namespace vermatik
