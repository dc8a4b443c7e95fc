// The help document as a reader sees it: button and switch names without the mnemonic marks
// of the control tables, and the height named as the windows and the report name it.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace vermatik {
namespace {

std::string HelpDocument() {
  std::ifstream in(VERMATIK_HELP_DOCUMENT, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(HelpDocument, ShowsNoMnemonicMarks) {
  const std::string html = HelpDocument();
  ASSERT_FALSE(html.empty()) << VERMATIK_HELP_DOCUMENT;
  // "&amp;Ost" shows as "&Ost"; a bare "&Ost" is not even HTML. Entities such as "&nbsp;" are
  // fine.
  std::smatch mark;
  EXPECT_FALSE(std::regex_search(html, mark, std::regex("&amp;[A-Za-z\\xC3]")))
      << mark.str();
  EXPECT_FALSE(std::regex_search(html, mark, std::regex("&[A-Za-z]+[^A-Za-z;]"))) << mark.str();
}

TEST(HelpDocument, NamesTheHeightAsTheWindowsDo) {
  const std::string html = HelpDocument();
  EXPECT_NE(html.find("\xC3\xBC" "ber NN"), std::string::npos);  // "über NN", as in the report
  EXPECT_NE(html.find("id=\"hoehe\""), std::string::npos);     // the section that explains it
  EXPECT_EQ(html.find("\xC3\xBC" "ber dem Ellipsoid in Metern"), std::string::npos);
}

}  // namespace
}  // namespace vermatik
