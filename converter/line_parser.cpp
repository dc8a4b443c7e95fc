#include "converter/line_parser.h"

#include <utility>

#include "converter/field_reading.h"
#include "converter/line_cursor.h"
#include "converter/line_fields.h"
#include "converter/plain_line.h"
#include "converter/point_name.h"
#include "converter/word_reading.h"

namespace vermatik {

using reading::IsBlank;
using reading::ParseFields;
using reading::ParseWords;
using reading::ReadPlainLine;
using reading::TakeId;

namespace {

void Reset(ParsedLine& out) {
  out.kind = ParsedLine::Kind::PassThrough;
  out.id = {};
  out.rest = {};
  out.restField = false;
  out.count = 0;
  out.zoneLetter = '\0';
}

// A first field read as a point name (from k on) that holds numbers enough for the line after
// its first word: where they are read as the name and its numbers (from wordEnd on), so they
// are, as no point is named by a position; else the field is the name.
void ParseNameOrWords(std::string_view line, std::size_t k, std::size_t wordEnd,
                      const LineShape& shape, ParsedLine& out) {
  ParsedLine words;
  words.id = line.substr(0, wordEnd).substr(line.find_first_not_of(" \t"));
  ParseWords(line, wordEnd, shape, words);
  if (words.kind == ParsedLine::Kind::Values) {
    out = std::move(words);
    return;
  }
  ParseWords(line, k, shape, out);
}

}  // namespace

void ParseLine(std::string_view line, const LineShape& shape, ParsedLine& out) {
  Reset(out);
  std::size_t k = 0;
  while (k < line.size() && IsBlank(line[k])) ++k;
  if (k == line.size() || line[k] == '#') return;
  // Field by field with columns; where a field is quoted, only if the line cannot be read as
  // words (its quotes may stand in the text that passes).
  if (shape.columnCount > 0) {
    ParseFields(line, shape, out);
    return;
  }
  std::size_t wordEnd = 0;
  if (shape.id) k = TakeId(line, k, shape, out, wordEnd);
  if (wordEnd != 0) return ParseNameOrWords(line, k, wordEnd, shape, out);
  const std::string_view body = line.substr(k);
  if (ReadPlainLine(body, shape, out)) return;
  ParseWords(line, k, shape, out);
  if (out.kind == ParsedLine::Kind::Error && HasQuotedField(line)) {
    Reset(out);
    ParseFields(line, shape, out);
  }
}

}  // namespace vermatik
