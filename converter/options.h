#pragma once

// The command line of vermatik-convert.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "converter/line_parser.h"
#include "converter/system_conversion.h"

namespace vermatik {

struct ConverterOptions {
  ConversionSettings conversion;
  bool km = false;            // Gauss-Krueger in kilometres
  bool zonePrefix = false;    // UTM zone folded into the easting's millions
  bool lonlat = false;        // geographic columns as longitude, latitude
  bool epsgAxes = false;      // EPSG codes' columns in EPSG's own axis order
  bool id = false;            // the first field is a point number
  bool dms = false;           // degrees written as degrees, minutes, seconds
  bool crlf = false;          // output lines end in CR LF
  bool decimalComma = false;  // numbers written with a decimal comma
  int header = 0;             // lines at the start of each input that pass (the first renamed)
  std::vector<int> columns;   // --columns: the fields (from 0) that hold the input's numbers
  bool zoneColumn = true;     // UTM output with its zone column (not with an EPSG code)
  std::optional<int> precision;
  std::string gridFile;  // an NTv2 grid in place of BETA2007.gsb; empty: BeTA2007
  std::string separator = " ";
  std::vector<std::string> files;  // none: standard input; "-" is standard input too
  bool help = false;
  bool version = false;
};

// Nothing, with a one-line reason in `error`, for a usage error.
std::optional<ConverterOptions> ParseArguments(const std::vector<std::string_view>& args,
                                               std::string& error);

std::string_view UsageText();

// What a line of the input holds under these options (mgrs's reference has a reading of its
// own and leaves the shape as it is).
LineShape InputShape(const ConverterOptions& o);

}  // namespace vermatik
