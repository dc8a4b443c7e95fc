/*
 * Fills a coordinate state, hands it to TakeExtendedView and compares both the returned texts and
 * the time zone left in the state, since the call may change the state it reads. LocationText is
 * tested by itself.
 */
#include "engine/extended_view.h"

#include <gtest/gtest.h>

#include "engine/sternrad_profile.h"
#include "state/coordinate_state.h"
#include "text/real_to_text.h"

namespace vermatik {
namespace {

CoordinateState Converted(double laenge, float zeitzone) {
  CoordinateState state;
  state.Laenge = laenge;
  state.Breite = 51.0;
  state.Zeitzone = zeitzone;
  state.Gueltig = true;
  return state;
}

TEST(ExtendedView, DerivesTheTimeZoneAndKeepsIt) {
  struct Case {
    double laenge;
    float stored;
    const char* shown;
  };
  // A stored 100 is the value of a fresh state, so the zone comes from the longitude at 15 degrees
  // an hour: -74 / 15 = -4.93 gives -5. A stored 3 at longitude 100 is too far from 6.67 and
  // becomes 7. The 14 at 180 is near enough to stay, then loses 24 hours: -10.
  const Case cases[] = {
      {7.2, 100.0f, "0"},     {10.0, 100.0f, "1"},   {7.5, 100.0f, "0"},  // 0.5 goes to the even 0
      {-74.0, 100.0f, "-5"},  {100.0, 5.5f, "5.5"},                       // 5.5 is near enough
      {100.0, 3.0f, "7"},     {180.0, 14.0f, "-10"},                      // kept, then a day back
      {-180.0, -13.0f, "11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.laenge);
    CoordinateState state = Converted(c.laenge, c.stored);
    const ExtendedView view = TakeExtendedView(state);
    EXPECT_EQ(view.zeitzone, c.shown);
    EXPECT_EQ(RealToText(state.Zeitzone, 1, -2), c.shown);  // kept in the state at once
  }
}

TEST(ExtendedView, BeforeAConversionOnlyAxesAndFiles) {
  CoordinateState state;
  const ExtendedView before = TakeExtendedView(state);
  EXPECT_FALSE(before.showsPosition);
  EXPECT_FALSE(before.showsName);
  // Before a conversion the call leaves the initial zone alone.
  EXPECT_EQ(state.Zeitzone, 100.0f);
  EXPECT_EQ(before.besselA, "6377.397155");
  EXPECT_EQ(before.besselB, "6356.07896325");
  EXPECT_EQ(before.geoFile, "Geo.dat");

  state = Converted(7.1234, 1.0f);
  state.Breite = -51.4567;
  state.OrtsName = std::string(kStandort);
  state.Land = "Land";
  const ExtendedView after = TakeExtendedView(state);
  EXPECT_EQ(after.position, "Lg 7.123\xB0   Br -51.457\xB0");
  EXPECT_FALSE(after.showsName);  // the name that stands for none
  state.OrtsName = "Berlin";
  EXPECT_EQ(TakeExtendedView(state).land, "Land");
}

TEST(LocationText, TrimmedAndCut) {
  EXPECT_EQ(LocationText("  Berlin "), "Berlin");
  EXPECT_EQ(LocationText(std::string(40, 'x')), std::string(32, 'x'));
  EXPECT_EQ(LocationText("   "), "");
}

}  // namespace
}  // namespace vermatik
