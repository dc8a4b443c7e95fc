// The converter's systems: their names and EPSG codes as the command line gives them.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "converter/options.h"
#include "converter/systems.h"

namespace vermatik {
namespace {

// Each row's name, in any letter case, is that system on its own ellipsoid, and the message for
// an unknown name lists it.
TEST(ConverterSystems, EveryNamedRowIsFoundByItsName) {
  for (const SystemRow& row : kSystemRows) {
    SCOPED_TRACE(row.name);
    if (row.name.empty()) continue;
    std::string upper(row.name);
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    for (const std::string& name : {std::string(row.name), upper}) {
      const auto choice = SystemByName(name);
      ASSERT_TRUE(choice.has_value());
      EXPECT_EQ(choice->system, row.system);
      EXPECT_EQ(choice->ellipsoid, OwnEllipsoid(row.system));
      EXPECT_FALSE(choice->epsg);
    }
    EXPECT_EQ(SystemName(row.system), row.name);
    const std::string known = UnknownSystem("x");
    EXPECT_TRUE(known.find(std::string(row.name) + ",") != std::string::npos ||
                known.find(std::string(row.name) + ";") != std::string::npos)
        << known;
  }
}

// The first and last code of the ranges that fix a strip or zone, and the codes beside them.
TEST(ConverterSystems, EpsgRangesEndWhereTheyShould) {
  struct Case {
    const char* code;
    bool known;
    System system;
    int strip;  // 0: none
    int zone;   // 0: none
    bool south;
  };
  const Case cases[] = {
      {"EPSG:31465", false, System::Gk, 0, 0, false},
      {"EPSG:31466", true, System::Gk, 2, 0, false},
      {"EPSG:31469", true, System::Gk, 5, 0, false},
      {"EPSG:31470", false, System::Gk, 0, 0, false},
      {"EPSG:5680", true, System::Gk, 1, 0, false},
      {"EPSG:25827", false, System::Utm, 0, 0, false},
      {"EPSG:25828", true, System::Utm, 0, 28, false},
      {"EPSG:25838", true, System::Utm, 0, 38, false},
      {"EPSG:32601", true, System::Utm, 0, 1, false},
      {"EPSG:32660", true, System::Utm, 0, 60, false},
      {"EPSG:32661", false, System::Utm, 0, 0, false},
      {"epsg:32760", true, System::Utm, 0, 60, true},
      {"EPSG:3857", true, System::PseudoMercator, 0, 0, false},
      {"EPSG:", false, System::Geo, 0, 0, false},
      {"EPSG:4326x", false, System::Gps, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const auto choice = SystemByName(c.code);
    ASSERT_EQ(choice.has_value(), c.known);
    if (!c.known) continue;
    EXPECT_EQ(choice->system, c.system);
    EXPECT_EQ(choice->strip.value_or(0), c.strip);
    EXPECT_EQ(choice->zone.value_or(0), c.zone);
    EXPECT_EQ(choice->south, c.south);
    EXPECT_TRUE(choice->epsg);
  }
}

// The codes that begin and end each range of KnownEpsgCodes ("4936-4937": 4936 and 4937).
std::vector<std::string> EpsgRangeEnds() {
  std::vector<std::string> ends;
  std::istringstream ranges(KnownEpsgCodes());
  for (std::string range; std::getline(ranges, range, ',');) {
    range.erase(0, range.find_first_not_of(' '));
    const std::size_t dash = range.find('-');
    ends.push_back(range.substr(0, dash));
    if (dash != std::string::npos) ends.push_back(range.substr(dash + 1));
  }
  return ends;
}

// A system added to the table is described where users look: the man page gives each name
// its entry in SYSTEMS and each range of codes its entry in EPSG CODES, and --help's systems
// name them too.
TEST(ConverterSystems, ManPageAndHelpDescribeEverySystem) {
  std::ifstream file(VERMATIK_SOURCE_DIR "/help/vermatik-convert.1");
  std::map<std::string, std::string> tags;  // each section's tag lines
  std::string section;
  bool tagNext = false;
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with(".SH ")) section = line.substr(4);
    if (tagNext) tags[section] += line + "\n";
    tagNext = line == ".TP";
  }
  const std::string usage(UsageText());
  const std::string systems = usage.substr(0, usage.find("\nOptions"));
  for (const SystemRow& row : kSystemRows) {
    if (row.name.empty()) continue;
    EXPECT_NE(tags["SYSTEMS"].find(".B " + std::string(row.name) + "\n"), std::string::npos)
        << row.name;
    EXPECT_NE(systems.find("\n  " + std::string(row.name) + " "), std::string::npos) << row.name;
  }
  const std::vector<std::string> ends = EpsgRangeEnds();
  ASSERT_GE(ends.size(), 10u);
  for (const std::string& code : ends) {
    EXPECT_NE(tags["EPSG CODES"].find("EPSG:" + code), std::string::npos) << code;
    EXPECT_NE(systems.find(code), std::string::npos) << code;
  }
}

}  // namespace
}  // namespace vermatik
