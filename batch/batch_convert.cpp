#include "batch/batch_convert.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "batch/output_line.h"
#include "batch/position_reading.h"
#include "engine/gps_chain.h"
#include "engine/main_conversions.h"
#include "files/console.h"
#include "files/text_file.h"
#include "geodesy/gauss_krueger.h"
#include "state/coordinate_state.h"
#include "text/cp1252.h"
#include "text/date_text.h"
#include "text/real_to_text.h"
#include "text/shown_text.h"
#include "text/text.h"

namespace vermatik {
namespace {

constexpr std::string_view kVersionLine = "Vermatik File Conversion    Ver 25.02.2002";
constexpr std::string_view kCreditLine =
    "Geographische Koordinaten (Grad) nach Gauss-Krueger (km), 3-Grad-Streifen";
constexpr int kTitleWidth = 14;

void WriteHeader(TextWriter& out, const CoordinateState& state) {
  const bool echo = state.EchoOutput;
  WriteOutputLine(out, echo, kVersionLine);
  WriteOutputLine(out, echo, kCreditLine);
  WriteOutputLine(out, echo, "Date:       " + TodayText());
  WriteOutputLine(out, echo, "Input File: " + ShownText(state.GeoFile));
  WriteOutputLine(out, echo, "");
  if (echo) {
    Console& console = CurrentConsole();
    console.Write(PadRight("       Breite", kTitleWidth));
    console.Write(PadRight("       Laenge", kTitleWidth));
    console.Write("   ");
  }
  WriteOutputLine(out, echo,
                  PadRight("     Rechts", kTitleWidth) + PadRight("     Hoch", kTitleWidth));
}

void EchoInput(double latitude, double longitude) {
  Console& console = CurrentConsole();
  console.Write(RealToText(latitude, kFieldWidth, kFieldDecimals));
  console.Write(RealToText(longitude, kFieldWidth, kFieldDecimals));
  console.Write(" > ");
}

// The run-time error report the program has always given; there is no code address to give.
// The new output is dropped, so the old one stays whole under its own name.
BatchOutcome StopWithRuntimeError(int error, TextReader& in, TextWriter& out) {
  out.Discard();
  in.Close();
  Console& console = CurrentConsole();
  console.WriteLine("Runtime error " + std::to_string(error) + " at 0000:0000.");
  console.Flush();
  return {BatchStatus::kRuntimeError, error};
}

// Where the lenient reading guessed a number, on the console and on standard error, so that
// nobody takes a longitude of 0 (Greenwich) for the one the line meant.
void ReportGuesses(const ReadPosition& read, std::size_t lineNumber, std::string_view input) {
  if (read.latitude.guess == NumberGuess::kNone && read.longitude.guess == NumberGuess::kNone) {
    return;  // nearly every line
  }
  for (const bool latitude : {true, false}) {
    const std::string notice =
        GuessNotice(lineNumber, latitude, latitude ? read.latitude : read.longitude);
    if (notice.empty()) continue;
    // The notice quotes a character of the line, which may be a control character.
    CurrentConsole().WriteLine(ShownText(notice));
    std::fputs(("vermatik: " + ShownText(Cp1252ToUtf8(input) + ": " + Cp1252ToUtf8(notice)) + "\n")
                   .c_str(),
               stderr);
  }
}

// The first failure of either file, 0 while both are fine.
int FileError(const TextReader& in, const TextWriter& out) {
  return in.Error() != 0 ? in.Error() : out.Error();
}

}  // namespace

BatchOutcome BatchConvert(const BatchHooks& hooks) {
  CoordinateState& state = State();
  Console& console = CurrentConsole();
  const auto finish = [&](BatchOutcome outcome) {
    console.Flush();
    if (hooks.beep) hooks.beep();
    return outcome;
  };

  TextReader in;
  if (!OpenTextRead(in, state.GeoFile)) {
    console.WriteLine("Datei nicht gefunden: " + ShownText(state.GeoFile));
    return finish({BatchStatus::kInputMissing, in.Error()});
  }
  TextWriter out;
  if (!OpenTextWrite(out, state.GaussFile, /*backup=*/true)) {
    console.WriteLine(std::string(kCannotWrite) + ShownText(state.GaussFile));
    // The console line is the one other programs look for; the cause goes to standard error.
    if (!out.Refusal().empty()) {
      const std::string cause =
          "vermatik: " + ShownText(Cp1252ToUtf8(state.GaussFile) + ": " + out.Refusal()) + "\n";
      std::fputs(cause.c_str(), stderr);
    }
    in.Close();
    return finish({BatchStatus::kOutputNotWritable, out.Error()});
  }

  const bool echo = state.EchoOutput;
  if (state.MitHeader) WriteHeader(out, state);

  const Ellipsoid ellipsoid = BesselOf(state);
  // Both texts keep their capacity from line to line: the loop does not allocate.
  std::string line;
  std::string lineCopy;
  std::string dataLine;
  line.reserve(kMaxText);
  lineCopy.reserve(kMaxText);
  // Carriage returns before the line being read, so that messages name input lines.
  std::size_t lineEnds = 0;
  // The first line is always converted, even an empty one; white space after a converted
  // line (empty lines included) is passed over, and its end ends the run.
  do {
    in.ReadLine(line);
    const std::size_t lineNumber = ++lineEnds;  // ReadLine took the line's own end
    if (const int error = FileError(in, out); error != 0) {
      return StopWithRuntimeError(error, in, out);
    }
    const ReadPosition read = TakePosition(line, lineCopy);
    const double latitude = read.latitude.value;
    const double longitude = read.longitude.value;
    // The main window's projection step, so that a file and a typed position agree.
    const GaussKrueger grid =
        ProjectDegrees({LatitudeDegrees(latitude), LongitudeDegrees(longitude)}, ellipsoid, false);
    bool valid = std::isfinite(latitude) && std::isfinite(longitude) &&
                 std::isfinite(grid.Rechtswert) && std::isfinite(grid.Hochwert);
    if (valid) FormatDataLine(grid.Rechtswert, grid.Hochwert, dataLine);
    // A wider value would shift the columns that other programs read by position.
    valid = valid && dataLine.size() == static_cast<std::size_t>(2 * kFieldWidth);
    if (valid) {
      state.Rechtswert = grid.Rechtswert;
      state.Hochwert = grid.Hochwert;
    } else {
      FormatInvalidLine(dataLine);
    }
    if (echo) EchoInput(latitude, longitude);
    WriteOutputLine(out, echo, dataLine);
    ReportGuesses(read, lineNumber, state.GeoFile);
    if (!valid) {
      console.WriteLine("Zeile " + std::to_string(lineNumber) + ": keine g\xFCltige Position");
    }
  } while (!in.SkipWhiteSpace(&lineEnds));
  if (const int error = FileError(in, out); error != 0) {
    return StopWithRuntimeError(error, in, out);
  }

  if (!out.Close()) return StopWithRuntimeError(out.Error(), in, out);
  in.Close();
  return finish({});
}

int ExitStatusOf(const BatchOutcome& outcome) {
  constexpr int kFailed = 1;
  switch (outcome.status) {
    case BatchStatus::kDone:
      return 0;
    case BatchStatus::kInputMissing:
    case BatchStatus::kOutputNotWritable:
      return kFailed;
    case BatchStatus::kRuntimeError:
      // An exit status has 8 bits, and 0 would read as success.
      return outcome.error > 0 && outcome.error <= 255 ? outcome.error : kFailed;
  }
  return kFailed;
}

}  // namespace vermatik
