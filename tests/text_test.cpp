/*
 * Checks the text helpers on strings of one byte per character in code page 1252, then the date
 * text and the conversion to and from UTF-8. The tests compare exact bytes, and 255 is the length
 * limit that returns in cutting, padding and widening. They share no state, and only the test of
 * today's date depends on the clock.
 */
#include "text/text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <string>

#include "text/cp1252.h"
#include "text/date_text.h"

namespace vermatik {
namespace {

TEST(Text, CutTextKeepsTheFirstBytes) {
  EXPECT_EQ(CutText(std::string(300, 'x')).size(), 255u);
  EXPECT_EQ(CutText("abc", 2), "ab");
  EXPECT_EQ(CutText("abc"), "abc");
}

TEST(Text, PadRightFillsWithBlanks) {
  EXPECT_EQ(PadRight("ab", 5), "ab   ");
  // The width is a minimum: 20 letters padded to 14 stay whole, and a negative width adds nothing.
  // Only the limit of 255 bounds the result.
  EXPECT_EQ(PadRight("abcdefghijklmnopqrst", 14), "abcdefghijklmnopqrst");
  EXPECT_EQ(PadRight("ab", -3), "ab");
  EXPECT_EQ(PadRight("ab", 1000).size(), 255u);
}

TEST(Text, TrimBlanksRemovesSpacesOnly) {
  EXPECT_EQ(TrimBlanks("  Bonn  "), "Bonn");
  EXPECT_EQ(TrimBlanks("     "), "");
  EXPECT_EQ(TrimBlanks(""), "");
  // A tab is not a blank here, so trimming stops at it from both sides.
  EXPECT_EQ(TrimBlanks(" \tBonn\t "), "\tBonn\t");
}

TEST(Text, UpperCaseAnsiFollowsCodePage1252) {
  EXPECT_EQ(UpperCaseAnsi("filecon{}"), "FILECON{}");
  // The rule takes 0x20 off the byte: E4 becomes C4, F6 becomes D6 and FC becomes DC.
  EXPECT_EQ(UpperCaseAnsi("\xE4\xF6\xFC"), "\xC4\xD6\xDC");  // ä ö ü
  EXPECT_EQ(UpperCaseAnsi("\xF7"), "\xD7");                  // ÷ becomes ×, as the rule says
  EXPECT_EQ(UpperCaseAnsi("\xDF\xFF"), "\xDF\xFF");          // ß and ÿ stay
  EXPECT_EQ(UpperCaseAnsi("\x9A\xE0"), "\x9A\xC0");          // š is outside the rule
}

TEST(Text, ReplaceSharpSWidensAndCuts) {
  std::string street = "Stra\337e";
  ReplaceSharpS(street);
  EXPECT_EQ(street, "Strasse");

  std::string plain = "Bonn";
  ReplaceSharpS(plain);
  EXPECT_EQ(plain, "Bonn");

  // Widening gives 254 + 2 = 256 bytes, so the second s of the pair is cut.
  std::string full = std::string(254, 'a') + "\xDF";
  ReplaceSharpS(full);
  EXPECT_EQ(full, std::string(254, 'a') + "s");

  // 200 bytes widen to 400, well past the limit, and must still end at 255.
  std::string many(200, '\xDF');
  ReplaceSharpS(many);
  EXPECT_EQ(many, std::string(255, 's'));
}

TEST(FormatDate, WritesTwoDigitFields) {
  EXPECT_EQ(FormatDate(2005, 3, 7), "07.03.05");
  EXPECT_EQ(FormatDate(1999, 12, 31), "31.12.99");
  EXPECT_EQ(FormatDate(1997, 3, 5), "05.03.97");
  EXPECT_EQ(FormatDate(2000, 1, 1), "01.01.00");
  // A day just below a whole number counts as that number, but a half is not rounded up: 4.5 gives
  // 04.
  EXPECT_EQ(FormatDate(2000, 1, 4.999999f), "05.01.00");
  EXPECT_EQ(FormatDate(2000, 1, 4.5f), "04.01.00");
}

// Day and month are expected below 100; beyond that the text widens like a 2-wide field
// that never cuts, within -99..999, and stays at most 10 characters.
TEST(FormatDate, OutOfRangeFieldsStayBounded) {
  EXPECT_EQ(FormatDate(2005, 100, 123), "123.100.05");
  EXPECT_EQ(FormatDate(2005, -5, -3.5f), "-3.-5.05");
  EXPECT_EQ(FormatDate(2005, 1'000'000, 1e30f), "999.999.05");
  // The year's two digits stay positive for negative years: -1 gives 99, and the smallest int,
  // ending in 48, gives 100 - 48 = 52. A NaN day is written as 00.
  EXPECT_EQ(FormatDate(-1, 1, std::numeric_limits<float>::quiet_NaN()), "00.01.99");
  EXPECT_EQ(FormatDate(std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
                       -std::numeric_limits<float>::infinity()),
            "-99.-99.52");
}

TEST(FormatDate, TodayTextIsTheLocalDate) {
  const auto today = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return FormatDate(local.tm_year + 1900, local.tm_mon + 1, static_cast<float>(local.tm_mday));
  };
  // Midnight may pass during the test, so the text must match the date taken just before or just
  // after the call.
  const std::string before = today();
  const std::string text = TodayText();
  const std::string after = today();
  EXPECT_TRUE(text == before || text == after) << text;
  EXPECT_EQ(text.size(), 8u);
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  std::string all;
  // Byte 0 is included, so both directions must go by the string's length and not stop at a NUL.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Cp1252, MapsTheWindowsCodes) {
  EXPECT_EQ(Cp1252ToUtf8("Stra\337e"), "Stra\xC3\237e");
  EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC");                    // €
  EXPECT_EQ(Cp1252ToUtf8("\x9F"), "\xC5\xB8");                        // Ÿ
  EXPECT_EQ(Cp1252ToUtf8("\xB0"), "\xC2\xB0");                        // °
  EXPECT_EQ(Cp1252ToUtf8("\x81\x9D"), "\xC2\x81\xC2\x9D");            // undefined: C1 controls
  // The octal escapes keep the following letter a, itself a hex digit, out of the character code.
  EXPECT_EQ(Utf8ToCp1252("\xE2\x80\236a\xE2\x80\x9C"), "\204a\x93");  // „a“
  EXPECT_EQ(Utf8ToCp1252("\xC2\x80"), "?");      // U+0080 has no code: 0x80 is the euro
  EXPECT_EQ(Utf8ToCp1252("\xE6\x97\xA5"), "?");  // a CJK character
  // A valid character without a 1252 code gives one mark however many bytes it has: four here.
  EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80!"), "?!");
}

TEST(Cp1252, MalformedUtf8BecomesQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* expected;
  };
  // One mark stands for the longest start of a valid sequence, so the cut-off E2 82 gives one.
  // After ED the byte A0 is not allowed, so ED, A0 and 80 fail singly and give three. A byte that
  // breaks a sequence is read afresh, which keeps the "(".
  for (const Case& c : {
           Case{"a\xC3", "a?"},               // cut off at the end
           Case{"\xC3(", "?("},               // continuation missing
           Case{"\xFF\xFE", "??"},            // never a lead byte
           Case{"\x80x", "?x"},               // lone continuation
           Case{"\xC0\xAF", "??"},            // overlong "/"
           Case{"\xED\xA0\x80", "???"},       // surrogate
           Case{"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
           Case{"\xE2\x82", "?"},             // one maximal part, one mark
       }) {
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.expected) << c.utf8;
  }
}

}  // namespace
}  // namespace vermatik
