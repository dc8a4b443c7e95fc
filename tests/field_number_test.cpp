#include <gtest/gtest.h>

#include <string>

#include "text/field_number.h"

namespace vermatik {
namespace {

TEST(ConvertFieldText, ReadsNumbersWithOneDecimalComma) {
  struct Case {
    const char* text;
    double value;
  };
  for (const Case& c : {
           Case{"7,5", 7.5}, Case{" 12", 12.0}, Case{"1e3", 1000.0}, Case{"-.5", -0.5},
           Case{".", 0.0}, Case{",", 0.0},               // a lone comma is a lone point
           Case{"-3,25e1", -32.5}, Case{"1e-400", 0.0},  // underflow is a number
       }) {
    const NumberConversion r = ConvertFieldText(c.text);
    EXPECT_EQ(r.errorPos, 0) << c.text;
    EXPECT_EQ(r.value, c.value) << c.text;
  }
}

TEST(ConvertFieldText, ReportsTheOffendingPosition) {
  struct Case {
    const char* text;
    int errorPos;
  };
  for (const Case& c : {
           Case{"", 1},
           Case{"12 ", 3},
           Case{"7.5,1", 4},  // the comma became a point, and 7.5.1 fails there
           Case{"7,5,1", 4},  // only one comma is taken
           Case{"1,2.3", 4},
           Case{"abc", 1},
           Case{"1e", 3},     // one past the end
           Case{"1e400", 1},  // beyond the double range
           Case{"-1,5e999", 1},
       }) {
    const NumberConversion r = ConvertFieldText(c.text);
    EXPECT_EQ(r.errorPos, c.errorPos) << c.text;
    EXPECT_EQ(r.value, 0.0) << c.text;
  }
  EXPECT_TRUE(ConvertFieldText("1e400").outOfRange);
}

TEST(ConvertFieldText, LooksAtTheFirst49CharactersOnly) {
  // 49 digits and then junk: the junk is never read.
  const std::string digits(49, '1');
  const NumberConversion r = ConvertFieldText(digits + "abcdefghijk");
  EXPECT_EQ(r.errorPos, 0);
  EXPECT_DOUBLE_EQ(r.value, 1.111111111111111e48);

  // 48 blanks and a digit fit; a 50th character would not be seen.
  EXPECT_EQ(ConvertFieldText(std::string(48, ' ') + "5").value, 5.0);
  const NumberConversion blanks = ConvertFieldText(std::string(49, ' ') + "5");
  EXPECT_EQ(blanks.errorPos, 50);  // one past the cut text
}

}  // namespace
}  // namespace vermatik
