// The converter's option table beside the man page's OPTIONS and --help.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "converter/option_table.h"
#include "converter/options.h"

namespace vermatik {
namespace {

struct Entry {
  std::string letter;
  std::string value;  // in italics, in lower case where --help has capitals
};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
}

// The man page's OPTIONS, by long name: the tag line after each .TP, its escapes, fonts and
// quotes undone ('.BI "\-f, \-\-from " system' is -f, --from and the value system).
std::map<std::string, Entry> ManPageOptions() {
  std::ifstream file(VERMATIK_SOURCE_DIR "/help/vermatik-convert.1");
  std::map<std::string, Entry> options;
  bool inSection = false;
  bool tagNext = false;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(".SH ")) inSection = line == ".SH OPTIONS";
    if (!inSection) continue;
    if (line == ".TP") {
      tagNext = true;
      continue;
    }
    if (!tagNext) continue;
    tagNext = false;
    line = line.substr(line.find(' ') + 1);  // the macro, .B or .BI
    for (const char* code : {"\\fR", "\\fP", "\\fI", "\\fB", "\""}) ReplaceAll(line, code, "");
    ReplaceAll(line, "\\-", "-");
    std::istringstream words(line);
    std::string first;
    std::string name;
    words >> first;
    Entry entry;
    if (first.ends_with(",")) {
      entry.letter = first.substr(0, first.size() - 1);
      words >> name;
    } else {
      name = first;
    }
    words >> entry.value;
    options[name] = entry;
  }
  return options;
}

// Every row stands in the man page with its short form and value name, and the man page
// names no option the table lacks.
TEST(ConverterOptions, TableAndManPageListTheSameOptions) {
  std::map<std::string, Entry> manPage = ManPageOptions();
  ASSERT_GE(manPage.size(), 10u);
  for (const OptionRow& row : ConverterOptionTable()) {
    SCOPED_TRACE(row.name);
    const auto found = manPage.find(std::string(row.name));
    if (found == manPage.end()) {
      ADD_FAILURE() << "missing in the man page's OPTIONS";
      continue;
    }
    EXPECT_EQ(found->second.letter, row.letter);
    EXPECT_EQ(Lower(found->second.value), Lower(std::string(row.value)));
    manPage.erase(found);
  }
  for (const auto& [name, entry] : manPage) ADD_FAILURE() << name << " is in no table row";
}

// Each row's example in --help is taken by the parser as it stands (with --help, which ends
// the reading before the systems are needed), so that an example cannot name a value its row
// refuses.
TEST(ConverterOptions, EveryExampleParses) {
  for (const OptionRow& row : ConverterOptionTable()) {
    SCOPED_TRACE(row.example);
    std::vector<std::string> words;
    std::istringstream in{std::string(row.example)};
    for (std::string word; in >> word;) {
      ReplaceAll(word, "'", "");  // the shell's quotes
      words.push_back(word);
    }
    ASSERT_FALSE(words.empty());
    EXPECT_TRUE(words[0] == row.name || words[0] == row.letter);
    std::vector<std::string_view> args(words.begin(), words.end());
    args.push_back("--help");
    std::string error;
    EXPECT_TRUE(ParseArguments(args, error).has_value()) << error;
  }
}

// --help lists the rows in the table's order, each on a line of its own beginning with its
// forms, and the examples in one column where the description leaves room.
TEST(ConverterOptions, HelpListsEveryRow) {
  const std::string usage(UsageText());
  std::size_t at = usage.find("Options (each with an example):\n");
  ASSERT_NE(at, std::string::npos);
  for (const OptionRow& row : ConverterOptionTable()) {
    SCOPED_TRACE(row.name);
    std::string forms = "\n  ";
    if (!row.letter.empty()) forms += std::string(row.letter) + ", ";
    forms += std::string(row.name);
    if (!row.value.empty()) forms += " " + std::string(row.value);
    const std::size_t line = usage.find(forms + " ", at);
    ASSERT_NE(line, std::string::npos);
    const std::size_t example = usage.find(std::string(row.example) + "\n", line);
    ASSERT_NE(example, std::string::npos);
    at = line + 1;
  }
  EXPECT_NE(
      usage.find("\n  --km                  Gauss-Krueger in kilometres, in and out     --km\n"),
      std::string::npos);
  EXPECT_NE(usage.find("\n                          input without strip digit is taken in it  "
                       "--strip 3\n"),
            std::string::npos);
}

// What a line of each input holds: utm loses its zone field where an EPSG code names the zone
// or the easting carries it.
TEST(ConverterOptions, InputShapeFollowsTheSystemAndItsCode) {
  struct Case {
    std::vector<std::string_view> args;
    int required;
    bool optionalHeight;
    bool angles;
    bool zoneField;
  };
  const Case cases[] = {
      {{"-f", "geo", "-t", "gk"}, 2, true, true, false},
      {{"-f", "EPSG:4326", "-t", "gk"}, 2, true, true, false},
      {{"-f", "gk", "-t", "geo"}, 2, true, false, false},
      {{"-f", "EPSG:3857", "-t", "geo"}, 2, true, false, false},
      {{"-f", "utm", "-t", "geo"}, 3, true, false, true},
      {{"-f", "utm", "-t", "geo", "--zone-prefix"}, 2, true, false, false},
      {{"-f", "EPSG:25832", "-t", "geo"}, 2, true, false, false},
      {{"-f", "EPSG:4647", "-t", "geo"}, 2, true, false, false},
      {{"-f", "xyz-gps", "-t", "geo"}, 3, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.args[1]));
    std::string error;
    const auto o = ParseArguments(c.args, error);
    ASSERT_TRUE(o.has_value()) << error;
    const LineShape shape = InputShape(*o);
    EXPECT_EQ(shape.required, c.required);
    EXPECT_EQ(shape.optionalHeight, c.optionalHeight);
    EXPECT_EQ(shape.angles, c.angles);
    EXPECT_EQ(shape.zoneField, c.zoneField);
  }
}

}  // namespace
}  // namespace vermatik
