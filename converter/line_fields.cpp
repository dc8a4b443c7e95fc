#include "converter/line_fields.h"

namespace vermatik {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::size_t ClosingQuote(std::string_view line, std::size_t open) {
  // Guard: each pass moves past one more quote.
  for (std::size_t k = line.find('"', open + 1); k != std::string_view::npos;
       k = line.find('"', k + 2)) {
    if (k + 1 == line.size() || line[k + 1] != '"') return k;
  }
  return std::string_view::npos;
}

char FieldSeparator(std::string_view line, bool commaIsDecimal) {
  // After a quoted first field, what follows its closing quote.
  std::size_t k = 0;
  while (k < line.size() && IsBlank(line[k])) ++k;
  if (k < line.size() && line[k] == '"') {
    if (const std::size_t close = ClosingQuote(line, k); close != std::string_view::npos) {
      k = close + 1;
      while (k < line.size() && line[k] == ' ') ++k;
      if (k < line.size() && (line[k] == ';' || line[k] == '\t' || line[k] == ',')) return line[k];
      return ' ';
    }
  }
  bool inQuotes = false;
  bool tab = false;
  bool comma = false;
  bool quoted = false;
  const bool quotes = HasQuotedField(line);
  for (std::size_t k = 0; k < line.size(); ++k) {
    const char c = line[k];
    if (quotes && c == '"') {
      // Only a field's opening quote opens; inside, a quote closes (a doubled one opens again).
      if (inQuotes) {
        inQuotes = false;
      } else {
        std::size_t b = k;
        while (b > 0 && line[b - 1] == ' ') --b;
        if (b == 0 || line[b - 1] == ';' || line[b - 1] == '\t' || line[b - 1] == ',' ||
            line[b - 1] == '"') {
          inQuotes = true;
          quoted = true;
        }
      }
      continue;
    }
    if (inQuotes) continue;
    if (c == ';') return ';';
    tab = tab || c == '\t';
    comma = comma || c == ',';
  }
  if (tab) return '\t';
  if (comma && (quoted || !commaIsDecimal)) return ',';
  return ' ';
}

bool HasQuotedField(std::string_view line) {
  for (std::size_t k = line.find('"'); k != std::string_view::npos; k = line.find('"', k + 1)) {
    std::size_t b = k;
    while (b > 0 && line[b - 1] == ' ') --b;
    if (b == 0 || line[b - 1] == ';' || line[b - 1] == '\t' || line[b - 1] == ',') return true;
  }
  return false;
}

bool SplitFields(std::string_view line, char separator, std::vector<Field>& fields) {
  // A line of a megabyte of separators leaves a vector of a million fields: not kept for the
  // lines after it.
  constexpr std::size_t kFieldsKept = 4096;
  if (fields.capacity() > kFieldsKept) std::vector<Field>().swap(fields);
  fields.clear();
  const bool blanks = separator == ' ';
  const bool tabs = separator != '\t';  // blanks around a field, tabs among them
  const auto blank = [&](char c) { return c == ' ' || (tabs && c == '\t'); };
  std::size_t k = 0;
  // Guard: each pass takes a field and its separator, or ends at the end of the line.
  for (;;) {
    while (k < line.size() && blank(line[k])) ++k;
    Field field;
    field.at = k;
    if (k < line.size() && line[k] == '"') {
      const std::size_t close = ClosingQuote(line, k);
      if (close == std::string_view::npos) return false;
      k = close + 1;
      field.quoted = true;
      field.raw = line.substr(field.at, k - field.at);
      field.content = field.raw.substr(1, field.raw.size() - 2);
      while (k < line.size() && blank(line[k])) ++k;
      // Text after a closing quote makes no field of RFC 4180.
      if (k < line.size() && !blanks && line[k] != separator) return false;
    } else {
      while (k < line.size() && line[k] != separator && !(blanks && IsBlank(line[k]))) ++k;
      std::string_view raw = line.substr(field.at, k - field.at);
      while (!raw.empty() && blank(raw.back())) raw.remove_suffix(1);
      field.raw = raw;
      field.content = raw;
    }
    fields.push_back(field);
    if (blanks) {
      while (k < line.size() && IsBlank(line[k])) ++k;
      if (k == line.size()) return true;
    } else {
      if (k == line.size()) return true;
      ++k;  // the separator; an empty field may follow it
    }
  }
}

std::string_view WithoutByteOrderMark(std::string_view line) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return line.starts_with(kMark) ? line.substr(kMark.size()) : line;
}

}  // namespace vermatik
