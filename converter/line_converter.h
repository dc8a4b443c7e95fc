#pragma once

// One input line into its output line: parsed, converted, written, or marked as failed.

#include <string>
#include <string_view>
#include <vector>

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
  void AppendOverlong(std::string& out);
  // A line that passes as it is, with the output's line end.
  void AppendUnchanged(std::string_view line, std::string& out) const;
  // Header line `number` (from 1): the first has the converted columns' names replaced by
  // the output system's (latitude, longitude, Rechtswert, Hochwert, zone, easting, northing,
  // X, Y, Z, MGRS, height); the others pass as they are.
  void AppendHeader(std::string_view line, std::size_t number, std::string& out);

 private:
  // A line's values, point number and passing text, read as numbers or as an MGRS
  // reference; Error with `fault`, PassThrough for a blank line or a comment.
  ParsedLine::Kind ReadNumbers(std::string_view line, SystemValues& in, std::string_view& id,
                               std::string_view& rest, ConversionFault& fault);
  ParsedLine::Kind ReadMgrs(std::string_view line, SystemValues& in, std::string_view& id,
                            std::string_view& rest, ConversionFault& fault);
  // With --columns: the reference alone in its field, the line's fields in parsed_.fields.
  void ReadMgrsField(std::string_view line);
  ConversionFault TakeValues(SystemValues& in) const;
  // `ends`, where given, gets the size of out after each value.
  void AppendName(std::string_view id, std::string_view rest, std::string& out) const;
  void WriteValues(const SystemValues& r, std::string& out,
                   std::vector<std::size_t>* ends = nullptr) const;
  // The values of a --columns line in their places, with the line end.
  void AppendColumns(const SystemValues& r, std::string& out);
  // A line of --columns: the values (or a * for each) in the places of the fields read,
  // every other field as it came.
  void WriteColumns(const std::vector<Field>& fields, const std::string& values,
                    const std::vector<std::size_t>& ends, bool quote, std::string& out) const;
  bool StaysInMillion(const SystemValues& r) const;
  // The values a line of the output holds, with `heights` (0 or 1) height read.
  int Columns(int heights) const { return columns_[heights]; }
  void WriteFailed(int heights, std::string_view id, std::string_view rest, bool restField,
                   std::string& out);

  const ConverterOptions& o_;
  const Beta2007Grid* grid_;
  LineShape shape_;
  std::string_view lineEnd_;
  char mark_;  // the decimal mark written
  int metres_;
  int gridDecimals_;
  int degrees_;
  int mgrsDigits_;
  int columns_[2];  // Columns(0), Columns(1)
  ParsedLine parsed_;
  MgrsLine mgrs_;
  std::string values_;  // a --columns line's values before they take their places
  std::vector<std::size_t> ends_;
  std::vector<Field> headerFields_;
};

}  // namespace vermatik
