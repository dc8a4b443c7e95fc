// A whole batch run over any input bytes, with the echo on and off and with and without the
// header: it ends, the old output is kept as the backup, no part is left, and the new output
// and the console hold exactly the lines that the line rule, TakeNumber, the projection and
// RealToText give (a line whose values are not finite or wider than the fields as invalid),
// with the run's note on each number that the lenient reading had to guess, the same on
// standard error.

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_convert.h"
#include "batch/output_line.h"
#include "batch/position_reading.h"
#include "files/console.h"
#include "fuzz/batch_lines.h"
#include "fuzz/fuzz_support.h"
#include "geodesy/gauss_krueger.h"
#include "geodesy/position.h"
#include "state/coordinate_state.h"
#include "tests/support/recording_console.h"
#include "text/cp1252.h"
#include "text/date_text.h"
#include "text/real_to_text.h"
#include "text/take_number.h"
#include "text/text.h"

namespace {

using namespace vermatik;

constexpr std::string_view kOldOutput = "old output\r\n";

struct Expected {
  std::string file;
  std::string console;
  std::string standardError;
  double rechtswert = 0.0;
  double hochwert = 0.0;
};

Expected Model(const std::string& bytes, const CoordinateState& state) {
  Expected expected;
  expected.rechtswert = state.Rechtswert;
  expected.hochwert = state.Hochwert;
  const bool echo = state.EchoOutput;
  const auto line = [&](const std::string& text) {
    expected.file += text + "\r\n";
    if (echo) expected.console += text + "\n";
  };
  if (state.MitHeader) {
    line("Vermatik File Conversion    Ver 25.02.2002");
    // The free credit line is taken from the run's own output below.
    line("\x01");
    line("Date:       " + TodayText());
    line("Input File: " + state.GeoFile);
    line("");
    if (echo) expected.console += "       Breite        Laenge    ";
    line("     Rechts        Hoch     ");
  }
  const Ellipsoid ellipsoid{state.BesselA, state.BesselB};
  for (const fuzz::BatchLine& input : fuzz::BatchLines(bytes)) {
    std::string rest = input.text;
    const double latitude = TakeNumber(rest);
    const double longitude = TakeNumber(rest);
    // The run's notes on guessed numbers come from its own reading, which must take the same
    // numbers as TakeNumber does.
    std::string again = input.text;
    std::string copy;
    const ReadPosition read = TakePosition(again, copy);
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    FUZZ_CHECK(same(read.latitude.value, latitude) && same(read.longitude.value, longitude));
    FUZZ_CHECK(again == rest);
    const GaussKrueger grid = GeoToGaussKrueger(
        ToRadians({LatitudeDegrees(latitude), LongitudeDegrees(longitude)}), ellipsoid, false);
    bool valid = std::isfinite(latitude) && std::isfinite(longitude) &&
                 std::isfinite(grid.Rechtswert) && std::isfinite(grid.Hochwert);
    std::string data;
    if (valid) {
      data = RealToText(grid.Rechtswert / 1000, 14, 4) + RealToText(grid.Hochwert / 1000, 14, 4);
      valid = data.size() == 28;  // a wider value would shift the columns
    }
    if (valid) {
      expected.rechtswert = grid.Rechtswert;
      expected.hochwert = grid.Hochwert;
    } else {
      data = std::string(kInvalidField) + std::string(kInvalidField);
    }
    if (echo) {
      expected.console += RealToText(latitude, 14, 4) + RealToText(longitude, 14, 4) + " > ";
    }
    line(data);
    for (const std::string& notice : {GuessNotice(input.number, true, read.latitude),
                                      GuessNotice(input.number, false, read.longitude)}) {
      if (notice.empty()) continue;
      expected.console += notice + "\n";
      expected.standardError += "vermatik: " + Cp1252ToUtf8(state.GeoFile) + ": " +
                                Cp1252ToUtf8(notice) + "\n";
    }
    if (!valid) {
      expected.console += "Zeile " + std::to_string(input.number) + ": keine g\xFCltige Position\n";
    }
  }
  return expected;
}

// The credit line of the real output stands where the model holds "\x01".
std::string WithCredit(std::string text, std::string_view actual, std::string_view end) {
  const std::size_t mark = text.find('\x01');
  if (mark == std::string::npos) return text;
  const std::size_t start = actual.find(end);
  FUZZ_CHECK(start != std::string_view::npos);
  const std::size_t credit = start + end.size();
  const std::size_t stop = actual.find(end, credit);
  FUZZ_CHECK(stop != std::string_view::npos && stop > credit);
  return text.replace(mark, 1, actual.substr(credit, stop - credit));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::uint8_t flags = input.Byte();
  const std::string dir = fuzz::ScratchDir();

  ResetCoordinateState();
  CoordinateState& state = State();
  state.GeoFile = dir + "/Geo.dat";
  state.GaussFile = dir + "/Gauss.dat";
  state.EchoOutput = (flags & 1) != 0;
  state.MitHeader = (flags & 2) != 0;
  if ((flags & 4) != 0) {  // axes typed in the extended dialog, sane or not
    state.BesselA = input.Double();
    state.BesselB = input.Double();
  }
  const std::string bytes(input.Rest());
  fuzz::WriteFileBytes(state.GeoFile, bytes);
  fuzz::WriteFileBytes(state.GaussFile, kOldOutput);
  std::remove((dir + "/Gauss.bak").c_str());

  const Expected expected = Model(bytes, state);
  RecordingConsole console;
  SetConsole(&console);
  int beeps = 0;
  // Standard error into a file of the scratch directory for the run, then back.
  const std::string errorPath = dir + "/stderr.txt";
  std::fflush(stderr);
  const int savedError = ::dup(STDERR_FILENO);
  const int errorFile = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  FUZZ_CHECK(savedError >= 0 && errorFile >= 0 && ::dup2(errorFile, STDERR_FILENO) >= 0);
  const BatchOutcome outcome = BatchConvert({[&] { ++beeps; }});
  std::fflush(stderr);
  ::dup2(savedError, STDERR_FILENO);
  ::close(savedError);
  ::close(errorFile);
  const std::string standardError = fuzz::ReadFileBytes(errorPath);
  std::remove(errorPath.c_str());
  SetConsole(nullptr);

  FUZZ_CHECK(outcome.status == BatchStatus::kDone && outcome.error == 0);
  FUZZ_CHECK(beeps == 1);
  FUZZ_CHECK(fuzz::ReadFileBytes(dir + "/Gauss.bak") == kOldOutput);
  FUZZ_CHECK(fuzz::CountEntries(dir) == 3);  // input, output, backup: no stray file
  const std::string file = fuzz::ReadFileBytes(state.GaussFile);
  FUZZ_CHECK(file == WithCredit(expected.file, file, "\r\n"));
  FUZZ_CHECK(console.Text() == WithCredit(expected.console, console.Text(), "\n"));
  FUZZ_CHECK(standardError == expected.standardError);
  const bool same = (state.Rechtswert == expected.rechtswert ||
                     (std::isnan(state.Rechtswert) && std::isnan(expected.rechtswert))) &&
                    (state.Hochwert == expected.hochwert ||
                     (std::isnan(state.Hochwert) && std::isnan(expected.hochwert)));
  FUZZ_CHECK(same);
  return 0;
}
