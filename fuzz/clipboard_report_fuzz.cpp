// The clipboard report over any position: every call returns, the eleven parts join to the
// report, and each angle in degrees, minutes and seconds shows minutes below 60 and seconds
// below 60.0 (a carry goes into the next minute) and agrees with the decimal degrees.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/clipboard_report.h"
#include "engine/position_display.h"
#include "fuzz/fuzz_support.h"
#include "state/coordinate_state.h"

namespace {

using namespace vermatik;

// The degrees, minutes and seconds behind the decimal degrees and the side (" Ost ", " West",
// " Nord", " S\xFCd "), for an angle small enough to show all its digits.
void CheckAngle(const std::string& line, double degrees) {
  const double shown = std::fabs(degrees) + kDisplayNudgeDegrees;
  if (!(shown < 1e9)) return;
  std::size_t side = std::string::npos;
  for (const char* name : {" Ost ", " West", " Nord", " S\374d "}) {
    side = std::min(side, line.find(name));
  }
  FUZZ_CHECK(side != std::string::npos);
  double whole = 0;
  double minutes = 0;
  double seconds = 0;
  FUZZ_CHECK(std::sscanf(line.c_str() + side + 5, "%lf\xB0%lf'%lf\"", &whole, &minutes, &seconds) ==
             3);
  FUZZ_CHECK(minutes >= 0 && minutes <= 59 && minutes == std::trunc(minutes));
  FUZZ_CHECK(seconds >= 0 && seconds < 60.0);
  const double total = whole + minutes / 60 + seconds / 3600;
  FUZZ_CHECK(std::fabs(total - shown) <= 0.06 / 3600 + shown * 1e-15);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  CoordinateState state;
  state.Laenge = input.Number(400.0);
  state.Breite = input.Number(100.0);
  state.Hoehe = input.Number(1e4);
  state.Rechtswert = input.Number(1e8);
  state.Hochwert = input.Number(1e8);
  state.X = input.Number(1e7);
  state.Y = input.Number(1e7);
  state.Z = input.Number(1e7);
  state.OrtsName = input.Text(32);
  state.Land = input.Text(32);

  const std::vector<std::string> lines = ReportLines(state);
  FUZZ_CHECK(lines.size() == 11);
  std::string joined = lines[0];
  for (std::size_t i = 1; i < lines.size(); ++i) joined += "\n" + lines[i];
  FUZZ_CHECK(ReportText(state) == joined);
  CheckAngle(lines[1], state.Laenge);
  CheckAngle(lines[2], state.Breite);
  return 0;
}
