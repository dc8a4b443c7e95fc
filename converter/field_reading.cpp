#include "converter/field_reading.h"

#include <algorithm>
#include <string>

#include "converter/angle_reading.h"
#include "converter/hemisphere_word.h"
#include "converter/line_fields.h"
#include "converter/line_marks.h"
#include "converter/word_reading.h"

namespace vermatik::reading {

namespace {

// Number n of the shape from field `column` alone, which it must fill.
bool ReadField(const std::vector<Field>& fields, int column, const LineShape& shape, int n,
               AngleForm forms[2], ParsedLine& out) {
  // Made only for a message: most fields read without one.
  const auto label = [column] { return "column " + std::to_string(column + 1); };
  if (column >= static_cast<int>(fields.size())) {
    Fail(out, label() + " is missing: the line has " + std::to_string(fields.size()), {});
    return false;
  }
  const std::string_view text = fields[column].content;
  const Cursor c(text, FieldHasDecimalComma(text), MarksOf(text).letters);
  if (text.empty()) {
    Fail(out, label() + " is empty", {});
    return false;
  }
  std::size_t k = 0;
  if (!ReadNumber(c, k, shape, n, forms, out)) {
    out.error = label() + ": " + out.error;
    return false;
  }
  if (c.SkipBlanks(k) != text.size()) {
    Fail(out, label() + " holds more than one number: " + QuotedWord(text), c.From(k));
    return false;
  }
  return true;
}

// The height in the field after the numbers, where a number stands there alone; anything
// else is text.
bool ReadHeightField(std::string_view text, double& height) {
  const Cursor c(text, FieldHasDecimalComma(text), false);
  double v = 0.0;
  std::size_t end = 0;
  if (c.ScanNumber(0, v, end) != Scan::Number || c.SkipBlanks(end) != text.size()) return false;
  height = v;
  return true;
}

// A hemisphere in a column of its own, beside the angles' columns, would be lost: a southern
// point read as northern. False, with the line failed, where a field holds one.
bool NoHemisphereApart(const std::vector<Field>& fields, const int columns[], int count,
                       ParsedLine& out) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view text = fields[i].content;
    if (std::find(columns, columns + count, static_cast<int>(i)) != columns + count ||
        text.empty() || HemisphereWordAt(text).length != text.size()) {
      continue;
    }
    Fail(out,
         "column " + std::to_string(i + 1) + " holds a hemisphere apart from the angles: " +
             QuotedWord(text) + " (write it with its angle, as 48.5S)",
         {});
    return false;
  }
  return true;
}

}  // namespace

void ParseFields(std::string_view line, const LineShape& shape, ParsedLine& out) {
  std::vector<Field>& fields = out.fields;
  // Without a comma in the line the decision has nothing to decide.
  const bool decimalComma = line.find(',') != std::string_view::npos && DecideDecimalComma(line);
  const char separator = FieldSeparator(line, decimalComma);
  if (!SplitFields(line, separator, fields)) {
    fields.clear();
    Fail(out, "a quote that is not closed, or text after a closing quote (RFC 4180)", line);
    return;
  }
  const bool listed = shape.columnCount > 0;
  const int first = !listed && shape.id ? 1 : 0;
  int columns[4] = {first, first + 1, first + 2, first + 3};
  int count = shape.required;
  if (listed) {
    std::copy(shape.columns, shape.columns + shape.columnCount, columns);
    count = shape.columnCount;
  }
  if (first > 0) out.id = fields[0].raw;
  std::size_t after = static_cast<std::size_t>(first + count);  // the first field after them
  // A failed line without columns keeps the fields after its numbers, as they came.
  const auto failed = [&] {
    if (listed) return;
    out.restField = after < fields.size();
    out.rest = out.restField ? line.substr(fields[after].at) : std::string_view();
    fields.clear();
  };
  AngleForm forms[2];
  for (int n = 0; n < count; ++n) {
    if (!ReadField(fields, columns[n], shape, n, forms, out)) return failed();
    out.count = n + 1;
  }
  if (!listed && shape.optionalHeight && after < fields.size() &&
      ReadHeightField(fields[after].content, out.values[count])) {
    out.count = count + 1;
    ++after;
  }
  if (shape.angles && !FormsAgree(forms, out)) return failed();
  if (listed && shape.angles && !NoHemisphereApart(fields, columns, count, out)) return;
  if (!listed && after < fields.size()) {
    // The first field after the numbers that holds more than separators, from its first
    // byte that is none, as the words' reading sees the text after the numbers.
    const auto bare = [](std::string_view s) {
      return s.find_first_not_of(" \t;,") == std::string_view::npos;
    };
    std::size_t first = after;
    while (first + 1 < fields.size() && bare(fields[first].content)) ++first;
    const std::string_view text = fields[first].content;
    const Cursor c(text, FieldHasDecimalComma(text), MarksOf(text).letters);
    if (!RestStandsApart(c, c.SkipSeparators(0), shape, out)) return failed();
    out.rest = line.substr(fields[after].at);
    out.restField = true;
  }
  if (!listed) fields.clear();
  out.kind = ParsedLine::Kind::Values;
}

}  // namespace vermatik::reading
