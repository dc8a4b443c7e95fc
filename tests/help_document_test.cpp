// The help document as a reader sees it: button and switch names without the mnemonic marks
// of the control tables, and the height named as the windows and the report name it; and every
// setting the program reads named in each document a user looks in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "app/command_line.h"

namespace vermatik {
namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string HelpDocument() { return FileText(VERMATIK_HELP_DOCUMENT); }

// The keys of [Vermatik] as the code reads them, so that a new setting cannot go undocumented.
std::set<std::string> VermatikKeysRead() {
  const std::regex read("ReadProfile[A-Za-z]*\\(kVermatikSection, \"([^\"]+)\"");
  std::set<std::string> keys;
  for (const char* folder : {"state", "engine"}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VERMATIK_SOURCE_DIR) / folder)) {
      const std::string text = FileText(entry.path());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), read);
           it != std::sregex_iterator(); ++it) {
        keys.insert((*it)[1].str());
      }
    }
  }
  return keys;
}

TEST(HelpDocument, ShowsNoMnemonicMarks) {
  const std::string html = HelpDocument();
  const std::string usage = UsageText("", "");
  ASSERT_FALSE(html.empty()) << VERMATIK_HELP_DOCUMENT;
  // "&amp;Ost" shows as "&Ost"; a bare "&Ost" is not even HTML. Entities such as "&nbsp;" are
  // fine.
  std::smatch mark;
  EXPECT_FALSE(std::regex_search(html, mark, std::regex("&amp;[A-Za-z\\xC3]"))) << mark.str();
  EXPECT_FALSE(std::regex_search(html, mark, std::regex("&[A-Za-z]+[^A-Za-z;]"))) << mark.str();
}

TEST(HelpDocument, NamesTheHeightAsTheWindowsDo) {
  const std::string html = HelpDocument();
  const std::string usage = UsageText("", "");
  EXPECT_NE(html.find("\xC3\274ber NN"), std::string::npos);  // "über NN", as in the report
  EXPECT_NE(html.find("id=\"hoehe\""), std::string::npos);    // the section that explains it
  EXPECT_EQ(html.find("\xC3\274ber dem Ellipsoid in Metern"), std::string::npos);
}

TEST(HelpDocument, EverySettingIsInTheHelpTheManPageAndTheReadme) {
  const std::set<std::string> keys = VermatikKeysRead();
  ASSERT_GE(keys.size(), 8u) << "the key reads were not found in the sources";
  const std::filesystem::path source(VERMATIK_SOURCE_DIR);
  const std::string readme = FileText(source / "README.md");
  const std::string manPage = FileText(source / "help" / "vermatik.1");
  const std::string html = HelpDocument();
  const std::string usage = UsageText("", "");
  for (const std::string& key : keys) {
    EXPECT_NE(html.find(key), std::string::npos) << key << " in help/vermatik.html";
    EXPECT_NE(manPage.find(key), std::string::npos) << key << " in help/vermatik.1";
    // The README's settings table gives each key as the first cell of a row.
    EXPECT_NE(readme.find("| `" + key + "` |"), std::string::npos) << key << " in README.md";
    EXPECT_NE(usage.find(key), std::string::npos) << key << " in vermatik --help";
  }
}

}  // namespace
}  // namespace vermatik
