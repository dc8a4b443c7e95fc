#pragma once

// A line as a spreadsheet writes it: fields set apart by one separator, a field in double
// quotes as RFC 4180 has it (a separator inside the quotes belongs to the field, a doubled
// quote stands for one), and what Excel puts before the first line.

#include <string_view>
#include <vector>

namespace vermatik {

// The line's separator: after a quoted first field the one that follows it; else a semicolon
// where the line holds one outside quotes, else a tab, else a comma (where commaIsDecimal
// leaves commas outside quotes to the numbers only in a line without quoted fields), else a
// blank, a run of blanks counting as one.
char FieldSeparator(std::string_view line, bool commaIsDecimal);

// A field that begins with a double quote, blanks before it allowed: at the start of the
// line or after one of ';', tab or ','. A quote after digits is a mark of seconds.
bool HasQuotedField(std::string_view line);

// The quote that closes the one at `open`, a doubled quote inside standing for one; npos where
// none does.
std::size_t ClosingQuote(std::string_view line, std::size_t open);

struct Field {
  std::string_view raw;      // as it came, its quotes included, the blanks around it not
  std::string_view content;  // within its quotes (a doubled quote stays doubled)
  std::size_t at = 0;        // where raw begins in the line
  bool quoted = false;
};

// The fields of the line, each in its place, empty ones too; false where a quote is not
// closed.
bool SplitFields(std::string_view line, char separator, std::vector<Field>& fields);

// The line without the UTF-8 byte-order mark that may stand before it.
std::string_view WithoutByteOrderMark(std::string_view line);

}  // namespace vermatik
