#pragma once

// The converter's options as one table: each row names an option in its two forms, the kind
// of value it takes, what it sets and its lines in --help. The parser, --help and the test
// against the man page's OPTIONS are all made from it, so that they cannot drift apart.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "converter/options.h"
#include "converter/systems.h"

namespace vermatik {

// What the command line has said, before the systems' settings are derived from it.
struct ArgumentState {
  ConverterOptions options;
  std::optional<SystemChoice> from;
  std::optional<SystemChoice> to;
  std::optional<DatumShift> shift;
};

enum class OptionValue {
  None,         // a switch: --km
  Text,         // a word the setter judges: --from gk
  WholeNumber,  // from `low` to `high`, checked before the setter sees it: --zone 32
};

struct OptionRow {
  std::string_view name;    // the long form, "--from"
  std::string_view letter;  // the short form, "-f"; empty where there is none
  std::string_view value;   // the value's name in --help and the man page; empty for a switch
  OptionValue kind = OptionValue::None;
  int low = 0;  // for a whole number, its range
  int high = 0;
  // Takes the value (its text, and for a whole number the number) into the state; false with
  // a one-line reason in `error`.
  bool (*set)(ArgumentState& state, std::string_view text, int number,
              std::string& error) = nullptr;
  std::string_view help;     // --help's description, its lines set apart by '\n'
  std::string_view example;  // --help's example, on the first line with room for it
};

// In the order --help lists them.
std::span<const OptionRow> ConverterOptionTable();

// The row whose long or short form is `name`; nothing where no row has it.
const OptionRow* FindOption(std::string_view name);

// A whole number written as such, all of `text`.
bool ReadWholeNumber(std::string_view text, int& value);

// --help's lines for the table's options, as they stand under "Options".
std::string OptionHelpLines();

}  // namespace vermatik
