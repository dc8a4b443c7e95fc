#include "engine/location_record.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/sternrad_profile.h"
#include "files/file_names.h"
#include "files/profile.h"
#include "files/text_append.h"
#include "files/text_file.h"
#include "geodesy/angles.h"
#include "text/real_to_text.h"
#include "text/text.h"

namespace vermatik {
namespace {

constexpr std::size_t kNameChars = 32;
constexpr std::size_t kNameField = 33;  // so that at least one blank ends the name

}  // namespace

std::optional<std::string> BuildLocationRecord(std::string_view name, std::string_view country,
                                               GeoDegrees position, float tz) {
  const std::optional<std::string> zone = TimeZoneText(tz);
  if (!zone) return std::nullopt;
  std::string text(name);
  if (!country.empty()) text += ", " + std::string(country);
  ReplaceSharpS(text);
  // An end-of-file mark in a line would cut the file there at the next append.
  std::replace(text.begin(), text.end(), kCtrlZ, ' ');
  std::string record = PadRight(CutText(text, kNameChars), kNameField);
  const double breite = position.lat.value;
  record += RealToText(std::fabs(breite), 5, 2) + (breite >= 0.0 ? "N" : "S");
  const double laenge = AngleInHalfTurn(position.lon.value);
  record += RealToText(std::fabs(laenge), 7, 2) + (laenge >= 0.0 ? "E" : "W");
  record += *zone + "      ";
  return PadRight(CutText(record, kLocationRecordChars), kLocationRecordChars);
}

std::string LocationFileName() {
  // Sternrad's profile only names the file; when it is missing the default applies.
  const SternradProfileScope sternrad;
  return ShortFileName(ReadProfileString(kSternradSection, "OrtsDatName", "ORTE.DAT"));
}

bool AppendToLocationFile(const std::string& file, std::string_view record) {
  return AppendTextLine(file, record);
}

}  // namespace vermatik
