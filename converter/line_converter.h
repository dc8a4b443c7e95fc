#pragma once

// One input line into its output line: parsed, converted, written, or marked as failed.

#include <string>
#include <string_view>

#include "converter/line_parser.h"
#include "converter/mgrs_line.h"
#include "converter/options.h"
#include "converter/system_conversion.h"

namespace vermatik {

class Beta2007Grid;

class LineConverter {
 public:
  // The grid, where the options need one, must outlive the converter (one grid serves every
  // thread); one converter per thread.
  LineConverter(const ConverterOptions& options, const Beta2007Grid* grid);

  // Appends the output line (with its line end) to out. A fault for a line that could not be
  // converted: its line is * in the number columns and the text it carried; the fault's reason
  // says why.
  ConversionFault Convert(std::string_view line, std::string& out);

  // The line that stands for an input line too long to read.
  void AppendOverlong(std::string& out) const;
  // A line that passes as it is (a header line), with the output's line end.
  void AppendUnchanged(std::string_view line, std::string& out) const;

 private:
  // A line's values, point number and passing text, read as numbers or as an MGRS
  // reference; Error with `fault`, PassThrough for a blank line or a comment.
  ParsedLine::Kind ReadNumbers(std::string_view line, SystemValues& in, std::string_view& id,
                               std::string_view& rest, ConversionFault& fault);
  ParsedLine::Kind ReadMgrs(std::string_view line, SystemValues& in, std::string_view& id,
                            std::string_view& rest, ConversionFault& fault);
  ConversionFault TakeValues(SystemValues& in) const;
  void WriteValues(const SystemValues& r, std::string& out) const;
  bool StaysInMillion(const SystemValues& r) const;
  int Columns(int heights) const;
  void WriteFailed(int heights, std::string_view id, std::string_view rest, std::string& out) const;

  const ConverterOptions& o_;
  const Beta2007Grid* grid_;
  LineShape shape_;
  std::string_view lineEnd_;
  char mark_;  // the decimal mark written
  int metres_;
  int gridDecimals_;
  int degrees_;
  int mgrsDigits_;
  ParsedLine parsed_;
  MgrsLine mgrs_;
};

}  // namespace vermatik
