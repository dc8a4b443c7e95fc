#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "text/number_conversion.h"
#include "text/take_number.h"

namespace vermatik {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ConvertNumber, AcceptsTheStrictForm) {
  struct Case {
    const char* text;
    double value;
  };
  for (const Case& c : {
           Case{"12", 12.0},
           Case{"   12", 12.0},
           Case{"+7", 7.0},
           Case{"-.5", -0.5},
           Case{".", 0.0},
           Case{"5.", 5.0},
           Case{".25", 0.25},
           Case{"1e3", 1000.0},
           Case{"1E-2", 0.01},
           Case{"2.5e+1", 25.0},
           Case{"0.1", 0.1},  // correctly rounded, like the literal
           Case{"3456.1234567", 3456.1234567},
       }) {
    const NumberConversion r = ConvertNumber(c.text);
    EXPECT_EQ(r.errorPos, 0) << c.text;
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_FALSE(r.outOfRange) << c.text;
  }
  EXPECT_TRUE(std::signbit(ConvertNumber("-.").value));
}

TEST(ConvertNumber, ReportsTheFirstMisfit) {
  struct Case {
    const char* text;
    int errorPos;
  };
  for (const Case& c : {
           Case{"", 1},
           Case{"   ", 4},  // ends too early: one past the end
           Case{"-", 2},
           Case{"+", 2},
           Case{"12 ", 3},  // a trailing blank is an error
           Case{"7.5.1", 4},
           Case{"7,5", 2},
           Case{"abc", 1},
           Case{"\t1", 1},  // only spaces are blanks
           Case{"- 5", 2},
           Case{"1e", 3},    // ends right after the exponent letter
           Case{"1e+", 4},   // ... or right after its sign
           Case{"12Ex", 4},  // no exponent digit: the letter's follower is the misfit
           Case{"12E+x", 5},
           Case{"12E x", 4},
           Case{"1e5 ", 4},
           Case{"e5", 1},
       }) {
    const NumberConversion r = ConvertNumber(c.text);
    EXPECT_EQ(r.errorPos, c.errorPos) << '"' << c.text << '"';
    EXPECT_EQ(r.value, 0.0) << '"' << c.text << '"';
  }
}

TEST(ConvertNumber, OverflowIsOutOfRangeUnderflowIsZero) {
  const std::string nines(400, '9');
  struct Case {
    std::string text;
    double value;
    bool outOfRange;
  };
  const std::vector<Case> cases = {
      {"1e400", kInf, true},
      {"-1e400", -kInf, true},
      {nines, kInf, true},
      {"1e99999999999999999999999", kInf, true},
      {"1.7976931348623159e308", kInf, true},  // rounds beyond the largest double
      {"1.7976931348623157e308", std::numeric_limits<double>::max(), false},
      {"1e-400", 0.0, false},
      {"-1e-400", -0.0, false},
      {"1e-99999999999999999999999", 0.0, false},
      {"4.9e-324", std::numeric_limits<double>::denorm_min(), false},
      // Only the leading digit's power tells the two apart, not the exponent alone.
      {std::string("0.").append(499, '0').append("1e900"), kInf, true},
      {std::string("1").append(500, '0').append("e-900"), 0.0, false},
      {std::string("0.").append(399, '0').append("1e400"), 1.0, false},
      {"0e99999999999999999999", 0.0, false},
  };
  for (const Case& c : cases) {
    const NumberConversion r = ConvertNumber(c.text);
    EXPECT_EQ(r.errorPos, 0) << c.text;
    EXPECT_EQ(r.outOfRange, c.outOfRange) << c.text;
    EXPECT_EQ(r.value, c.value) << c.text;
    EXPECT_EQ(std::signbit(r.value), std::signbit(c.value)) << c.text;
  }
}

TEST(ConvertNumber, ReadsLongDigitStrings) {
  EXPECT_EQ(ConvertNumber(std::string("1").append(300, '0').append(".5")).value, 1e300);
  EXPECT_EQ(ConvertNumber(std::string("0.").append(1000, '3')).value, 1.0 / 3.0);
  EXPECT_EQ(ConvertNumber(std::string(1000, ' ') + "2x").errorPos, 1002);
}

// The short way for short digit strings must give from_chars's double, bit for bit, on both
// sides of its limits (19 digits, 2^53, 10^22).
TEST(ConvertNumber, AgreesWithFromCharsEverywhere) {
  std::mt19937_64 random(15);
  for (int i = 0; i < 300000; ++i) {
    std::string text;
    if (random() & 1) text += '-';
    const int intCount = static_cast<int>(random() % 12);
    const int fracCount = static_cast<int>(random() % 14);
    for (int k = 0; k < intCount; ++k) text += static_cast<char>('0' + random() % 10);
    text += '.';
    for (int k = 0; k < fracCount; ++k) text += static_cast<char>('0' + random() % 10);
    if (intCount + fracCount == 0) text += '7';
    if (random() % 4 == 0) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
    double expected = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    const NumberConversion r = ConvertNumber(text);
    ASSERT_EQ(r.errorPos, 0) << text;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(r.value), std::bit_cast<std::uint64_t>(expected))
        << text;
  }
  for (const char* text :
       {"9007199254740993", "9007199254740992", "1234567890123456789", "12345678901234567891",
        "1e22", "1e23", "1.5e-22", "4.9e-324", "0.0000000000000000000001", "-0.0", "8.5e15"}) {
    double expected = 0.0;
    std::from_chars(text, text + std::strlen(text), expected);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ConvertNumber(text).value),
              std::bit_cast<std::uint64_t>(expected))
        << text;
  }
}

// A reader may take the number before a misfit from the same call: it must be exactly what
// converting that text alone gives, and be offered only after a whole number.
TEST(ConvertNumber, TellsTheNumberBeforeAMisfit) {
  const struct {
    const char* text;
    bool numberBefore;
  } cases[] = {
      {"12.5 7.25", true}, {"-0 1", true},  {"1e5x", true}, {"1e400 2", true},
      {"1e-400;", true},   {". x", true},   {"+.5,", true}, {"0.1234567890123456789 1", true},
      {"12E x", false},    {"1e+x", false}, {"1e+", false}, {"x", false},
      {"- 1", false},      {"12", false},   {"  ", false},
  };
  for (const auto& c : cases) {
    const std::string_view text = c.text;
    const NumberConversion r = ConvertNumber(text);
    EXPECT_EQ(r.numberBefore, c.numberBefore) << text;
    if (!r.numberBefore) continue;
    ASSERT_GT(r.errorPos, 0) << text;
    const double alone =
        ConvertNumber(text.substr(0, static_cast<std::size_t>(r.errorPos - 1))).value;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r.valueBefore), std::bit_cast<std::uint64_t>(alone))
        << text;
  }
}

// Each row: the text, then the value and the rest left behind by each call in turn.
struct Chain {
  std::string text;
  std::vector<std::pair<double, std::string>> calls;
};

TEST(TakeNumber, TakesNumbersOneByOne) {
  const std::vector<Chain> chains = {
      {"52.5 7.25", {{52.5, " 7.25"}, {7.25, ""}}},
      {"N 52,5 E 7,25", {{52.5, " E 7,25"}, {7.25, ""}}},
      {"48\26030'", {{48.0, "\26030'"}, {30.0, "'"}, {0.0, ""}}},
      {"50.5,7.5", {{50.5, ".7.5"}, {0.7, ".5"}, {0.5, ""}}},
      {"x.5", {{0.5, ""}}},
      {"a.b", {{0.0, ""}}},
      {"", {{0.0, ""}}},
      {"abc", {{0.0, ""}}},
      {"--5", {{0.0, "-5"}, {-5.0, ""}}},
      {"12E5x", {{1.2e6, "x"}}},
      {"12E x", {{12.0, "E x"}, {0.0, ""}}},
      {"12Ex", {{0.0, "x"}}},
      {"12E", {{0.0, ""}}},
      {"-.5", {{-0.5, ""}}},
      {",5", {{0.5, ""}}},
      {"1e3", {{1000.0, ""}}},
      {"1,5,5", {{1.5, ",5"}, {0.5, ""}}},
      {"  50.1234567  7.7654321", {{50.1234567, "  7.7654321"}, {7.7654321, ""}}},
      {"1e400 5", {{kInf, " 5"}, {5.0, ""}}},
      {"-1e400", {{-kInf, ""}}},
  };
  for (const Chain& chain : chains) {
    std::string text = chain.text;
    for (std::size_t i = 0; i < chain.calls.size(); ++i) {
      const double value = TakeNumber(text);
      EXPECT_EQ(value, chain.calls[i].first) << '"' << chain.text << "\" call " << i + 1;
      EXPECT_EQ(text, chain.calls[i].second) << '"' << chain.text << "\" call " << i + 1;
    }
  }
}

TEST(TakeNumber, LongTextsAreRead) {
  std::string junk = std::string(100'000, 'x') + "5 rest";
  EXPECT_EQ(TakeNumber(junk), 5.0);
  EXPECT_EQ(junk, " rest");

  std::string dots(10'000, '.');
  EXPECT_EQ(TakeNumber(dots), 0.0);  // a lone point is 0 and the next point ends it
  EXPECT_EQ(dots.size(), 9'999u);

  std::string digits = std::string(400, '7') + " 1";
  EXPECT_EQ(TakeNumber(digits), kInf);
  EXPECT_EQ(digits, " 1");
}

// A reader that calls TakeNumber until the text is empty must end: every call on a text
// that is not empty takes at least one character off it.
TEST(TakeNumber, EveryCallShortensTheText) {
  constexpr char kAlphabet[] = "0123456789-+.,eE x\xB0";
  std::mt19937 random(1252);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
  std::uniform_int_distribution<std::size_t> length(1, 12);
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    for (std::size_t i = length(random); i > 0; --i) text += kAlphabet[pick(random)];
    const std::string original = text;
    while (!text.empty()) {
      const std::size_t before = text.size();
      TakeNumber(text);
      ASSERT_LT(text.size(), before) << '"' << original << '"';
    }
  }
}

TEST(TextToNumber, ReadsTheFirstNumber) {
  EXPECT_EQ(TextToNumber("30abc"), 30.0);
  EXPECT_EQ(TextToNumber(""), 0.0);
  EXPECT_EQ(TextToNumber("12,5 m"), 12.5);
  EXPECT_EQ(TextToNumber("  -7.5"), -7.5);
}

}  // namespace
}  // namespace vermatik
