/*
 * Checks the fixed-width text record built for a place: name and country, latitude and longitude
 * with their hemisphere letters, then the time zone text, padded or cut to 55 characters. The zone
 * text is also tested alone, since a refused zone means there is no record. A last test covers the
 * narrowing of doubles to float.
 */
#include "engine/location_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "tests/support/positions.h"

namespace vermatik {
namespace {

TEST(LocationRecord, ExamplesByteForByte) {
  struct Case {
    const char* name;
    const char* country;
    double breite;
    double laenge;
    float tz;
    const char* record;
  };
  // The place takes 32 characters, the latitude 7, the longitude 8 and the zone 8, together 55.
  // Longitude 190 wraps to 190 - 360 = -170, hence 170.00W. The octal \337 before an e is needed:
  // a hex escape would swallow the e as a further digit.
  const Case cases[] = {
      {"Berlin", "Deutschland", 52.52, 13.4, 1.0f,
       "Berlin, Deutschland              52.52N  13.40E MEZ    "},
      {"Quito", "", -0.22, -78.5125, -5.0f,
       "Quito                             0.22S  78.51W GMT-5  "},
      // The name alone fills the field: the country is lost, one blank stays.
      {"Ein Ortsname mit genau 32 Zeiche", "Land", 1.0, 2.0, 0.0f,
       "Ein Ortsname mit genau 32 Zeiche  1.00N   2.00E GMT    "},
      {"Gro\337enhain", "", 51.3, 13.55, 1.0f,
       "Grossenhain                      51.30N  13.55E MEZ    "},
      // Sharp s becomes two letters before the cut to 32.
      {"\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF", "", 0.0, 0.0, 2.0f,
       "ssssssssssssssssssssssssssssssss  0.00N   0.00E GMT+2  "},
      {"Pol", "", -90.0, 180.0, 12.0f, "Pol                              90.00S 180.00E GMT+12 "},
      {"Dateline", "", 0.0, 190.0, -12.0f,
       "Dateline                          0.00N 170.00W GMT-12 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> record =
        BuildLocationRecord(c.name, c.country, LatLonDegrees(c.breite, c.laenge), c.tz);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(*record, c.record);
    EXPECT_EQ(record->size(), kLocationRecordChars);
  }
}

TEST(LocationRecord, TimeZoneTexts) {
  struct Case {
    float tz;
    const char* text;  // nullptr: refused
  };
  // The limit applies before rounding: 12.999 is below 13 and passes, then two decimals make it
  // 13.00 and the zeros drop off, while 13 itself is refused.
  const Case cases[] = {
      {0.0f, " GMT"},
      {-0.0f, " GMT"},
      {1.0f, " MEZ"},
      {2.0f, " GMT+2"},
      {-5.0f, " GMT-5"},
      {5.5f, " GMT+5.5"},
      {-3.5f, " GMT-3.5"},
      {12.75f, " GMT+12.75"},
      {-12.5f, " GMT-12.5"},
      {0.1f, " GMT+0.1"},
      {12.999f, " GMT+13"},
      {13.0f, nullptr},
      {-13.0f, nullptr},
      {100.0f, nullptr},
      {std::numeric_limits<float>::infinity(), nullptr},
      {std::numeric_limits<float>::quiet_NaN(), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tz);
    const std::optional<std::string> text = TimeZoneText(c.tz);
    if (c.text == nullptr) {
      // The message is evaluated on failure alone, when text holds a value, so the dereference
      // never meets an empty optional.
      EXPECT_FALSE(text.has_value()) << *text;
      EXPECT_FALSE(BuildLocationRecord("X", "", LatLonDegrees(0.0, 0.0), c.tz).has_value());
    } else {
      ASSERT_TRUE(text.has_value());
      EXPECT_EQ(*text, c.text);
    }
  }
  // Long texts are cut at column 55.
  EXPECT_EQ(BuildLocationRecord("X", "", LatLonDegrees(1.0, 1.0), 12.75f)->substr(47), " GMT+12.");
  EXPECT_EQ(BuildLocationRecord("X", "", LatLonDegrees(1.0, 1.0), -12.5f)->substr(47), " GMT-12.");
}

TEST(LocationRecord, ToSingleSaturates) {
  // 1e39 lies above the largest float, about 3.4e38, and a plain cast out of range is undefined in
  // C++.
  EXPECT_EQ(ToSingle(1e39), std::numeric_limits<float>::infinity());
  EXPECT_EQ(ToSingle(-1e300), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(ToSingle(12.75), 12.75f);
  EXPECT_TRUE(std::isnan(ToSingle(std::nan(""))));
}

}  // namespace
}  // namespace vermatik
