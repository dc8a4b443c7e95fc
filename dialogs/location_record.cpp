#include "dialogs/location_record.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "batch/batch_convert.h"
#include "dialogs/erweitert_form.h"
#include "dialogs/sternrad_profile.h"
#include "dialogs/valid_data.h"
#include "state/coordinate_state.h"
#include "widgets/field_dialog.h"
#include "textio/file_names.h"
#include "textio/profile.h"
#include "textio/real_to_text.h"
#include "textio/text.h"
#include "textio/text_file.h"

namespace vermatik {
namespace {

constexpr std::size_t kNameChars = 32;
constexpr std::size_t kNameField = 33;  // so that at least one blank ends the name
constexpr float kZoneLimitHours = 13.0f;  // the accepted range is open at both ends
constexpr double kHalfTurn = 180.0;
constexpr double kFullTurn = 360.0;

constexpr const char* kZoneRangeError = "Zeitzone mu\xDF zwischen\n\r-12 und 12 liegen!";
constexpr const char* kNoName = "Kein Ortsname eingegeben!";

}  // namespace

double NormalizeLongitude(double laenge) {
  if (!std::isfinite(laenge)) return laenge;
  // Whole turns first, or a huge value would never get down; both ways are exact, so the
  // result is the same as by the loops alone.
  if (std::fabs(laenge) > kHalfTurn) laenge = std::fmod(laenge, kFullTurn);
  while (laenge > kHalfTurn) laenge -= kFullTurn;
  while (laenge < -kHalfTurn) laenge += kFullTurn;
  return laenge;
}

float ToSingle(double x) {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (x > kMax) return kInfinity;
  if (x < -kMax) return -kInfinity;
  return static_cast<float>(x);  // NaN stays NaN
}

std::optional<std::string> TimeZoneText(float tz) {
  if (tz == 0.0f) return " GMT";
  if (tz == 1.0f) return " MEZ";
  if (tz > -kZoneLimitHours && tz < 0.0f) return " GMT" + RealToText(tz, 1, -2);
  if (tz > 0.0f && tz < kZoneLimitHours) return " GMT+" + RealToText(tz, 1, -2);
  return std::nullopt;
}

std::optional<std::string> BuildLocationRecord(std::string_view name, std::string_view country,
                                               double breite, double laenge, float tz) {
  const std::optional<std::string> zone = TimeZoneText(tz);
  if (!zone) return std::nullopt;
  std::string text(name);
  if (!country.empty()) text += ", " + std::string(country);
  ReplaceSharpS(text);
  // An end-of-file mark in a line would cut the file there at the next append.
  std::replace(text.begin(), text.end(), kCtrlZ, ' ');
  std::string record = PadRight(CutText(text, kNameChars), kNameField);
  record += RealToText(std::fabs(breite), 5, 2) + (breite >= 0.0 ? "N" : "S");
  laenge = NormalizeLongitude(laenge);
  record += RealToText(std::fabs(laenge), 7, 2) + (laenge >= 0.0 ? "E" : "W");
  record += *zone + "      ";
  return PadRight(CutText(record, kLocationRecordChars), kLocationRecordChars);
}

void AppendLocationRecord(FieldDialog& dialog) {
  if (EndWithoutValidPosition(dialog)) return;
  CoordinateState& state = State();
  state.OrtsName = CutText(TrimBlanks(dialog.GetItemText(kIdOrtsName)), kMaxStateText);
  if (state.OrtsName.empty()) {
    ShowError(kNoName);
    return;
  }

  // Sternrad's profile only names the file; when it is missing the default applies.
  std::string file;
  {
    const SternradProfileScope sternrad;
    file = ShortFileName(ReadProfileString(kSternradSection, "OrtsDatName", "ORTE.DAT"));
  }
  if (FileMissing(file)) return;  // never created here: the file belongs to Sternrad

  state.Land = CutText(TrimBlanks(dialog.GetItemText(kIdLand)), kMaxStateText);
  state.Laenge = NormalizeLongitude(state.Laenge);
  bool failed = false;
  const float tz = ToSingle(dialog.GetItemNumber(kIdZeitzone, failed));
  const std::optional<std::string> record =
      BuildLocationRecord(state.OrtsName, state.Land, state.Breite, state.Laenge, tz);
  if (!record) {
    ShowError(kZoneRangeError);
    return;
  }
  if (failed) return;

  // A file that cannot be written is reported; it keeps what could be written.
  TextWriter out;
  bool appended = OpenTextAppend(out, file);
  if (appended) {
    out.WriteLine(*record);
    appended = out.Close();
  }
  if (!appended) ShowError(CutText(std::string(kCannotWrite) + file));
}

}  // namespace vermatik
