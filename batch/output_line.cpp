/*
 * Formats result lines into a buffer the caller reuses, and writes finished lines to the file with
 * an optional console echo.
 */
#include "batch/output_line.h"

#include "files/console.h"
#include "geodesy/units.h"
#include "text/real_to_text.h"

namespace vermatik {

void FormatDataLine(double rechtswert, double hochwert, std::string& line) {
  line.clear();
  // 3500000 m becomes 3500.0000; a number too wide for its field makes the line longer than 28,
  // which BatchConvert checks.
  AppendRealText(line, rechtswert / kMetresPerKm, kFieldWidth, kFieldDecimals);
  AppendRealText(line, hochwert / kMetresPerKm, kFieldWidth, kFieldDecimals);
}

void FormatInvalidLine(std::string& line) {
  // Replaces the text, since line may still hold an overlong result from FormatDataLine.
  line.assign(kInvalidField);
  line += kInvalidField;
}

void WriteOutputLine(TextWriter& file, bool echo, std::string_view text) {
  if (echo) CurrentConsole().WriteLine(text);
  file.WriteLine(text);
}

}  // namespace vermatik
