// The location file's line over any name, country, position and time zone: it is 55 bytes
// whenever the time zone has a text and none otherwise, the columns stay where Sternrad reads
// them for every position a conversion gives (|Breite| up to 90, any finite Laenge), and the
// helpers keep their ranges.

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/location_record.h"
#include "fuzz/fuzz_support.h"
#include "geodesy/angles.h"
#include "text/real_to_text.h"
#include "text/text.h"

namespace {

using namespace vermatik;

void CheckHelpers(double laenge, double hours) {
  const double normal = AngleInHalfTurn(laenge);
  if (std::isfinite(laenge)) {
    FUZZ_CHECK(normal >= -180.0 && normal <= 180.0);
    if (std::fabs(laenge) <= 180.0) FUZZ_CHECK(normal == laenge);
    // Whole turns only: fmod is exact, so the remainder by 360 agrees.
    FUZZ_CHECK(std::fmod(std::fabs(normal - std::fmod(laenge, 360.0)), 360.0) == 0.0);
  } else {
    FUZZ_CHECK(std::isnan(normal) ? std::isnan(laenge) : normal == laenge);
  }

  const float single = ToSingle(hours);
  if (std::isnan(hours)) {
    FUZZ_CHECK(std::isnan(single));
  } else if (std::fabs(hours) > std::numeric_limits<float>::max()) {
    FUZZ_CHECK(std::isinf(single) && std::signbit(single) == std::signbit(hours));
  } else {
    FUZZ_CHECK(single == static_cast<float>(hours));
  }

  const std::optional<std::string> zone = TimeZoneText(single);
  const bool inRange = single > -13.0f && single < 13.0f;
  FUZZ_CHECK(zone.has_value() == inRange);
  if (!zone) return;
  if (single == 0.0f) {
    FUZZ_CHECK(*zone == " GMT");
  } else if (single == 1.0f) {
    FUZZ_CHECK(*zone == " MEZ");
  } else {
    FUZZ_CHECK(*zone == (single > 0 ? " GMT+" : " GMT") + RealToText(single, 1, -2));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const double breite = input.Number(90.0);
  const double laenge = input.Number(1000.0);
  const double hours = input.Number(14.0);
  // The fields give one line each (GetItemText cuts at the first line break).
  std::string name = input.Text(40);
  std::string country(input.Rest().substr(0, 40));
  name.resize(std::min(name.find_first_of("\r\n"), name.size()));
  country.resize(std::min(country.find_first_of("\r\n"), country.size()));

  CheckHelpers(laenge, hours);
  const float tz = ToSingle(hours);
  const std::optional<std::string> record =
      BuildLocationRecord(name, country, {LatitudeDegrees(breite), LongitudeDegrees(laenge)}, tz);
  FUZZ_CHECK(record.has_value() == TimeZoneText(tz).has_value());
  if (!record) return 0;
  FUZZ_CHECK(record->size() == kLocationRecordChars);
  // One line, and no end-of-file mark that a later append would cut the file at.
  FUZZ_CHECK(record->find_first_of("\r\n\x1A") == std::string::npos);

  std::string text = name;
  if (!country.empty()) text += ", " + country;
  ReplaceSharpS(text);
  std::replace(text.begin(), text.end(), '\x1A', ' ');
  FUZZ_CHECK(record->substr(0, 33) == PadRight(CutText(text, 32), 33));
  FUZZ_CHECK((*record)[32] == ' ');
  if (!(std::fabs(breite) <= 90.0) || !std::isfinite(laenge)) return 0;
  const double normal = AngleInHalfTurn(laenge);
  FUZZ_CHECK(record->substr(33, 5) == RealToText(std::fabs(breite), 5, 2));
  FUZZ_CHECK((*record)[38] == (breite >= 0 ? 'N' : 'S'));
  FUZZ_CHECK(record->substr(39, 7) == RealToText(std::fabs(normal), 7, 2));
  FUZZ_CHECK((*record)[46] == (normal >= 0 ? 'E' : 'W'));
  FUZZ_CHECK(record->substr(47) == PadRight(*TimeZoneText(tz), 8).substr(0, 8));
  return 0;
}
