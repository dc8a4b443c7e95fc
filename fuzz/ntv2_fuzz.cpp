// NTv2 grid files of any bytes: the reader refuses them or gives a grid that holds together
// (every subgrid's nodes as many as its extent says), and on such a grid, and on a grid built
// from the fuzzed header values, the shift either way returns for any position (the inverse
// carries its pass limit) with a finite position or nothing.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "files/ntv2_file.h"
#include "fuzz/fuzz_support.h"
#include "geodesy/grid_shift.h"

namespace {

using namespace vermatik;

void Record(std::string& out, const char* key, const void* value, std::size_t size) {
  char k[8];
  std::memset(k, ' ', 8);
  std::memcpy(k, key, std::strlen(key));
  out.append(k, 8);
  out.append(static_cast<const char*>(value), size);
  out.append(8 - size, '\0');
}

// A file of one subgrid with fuzzed extent, spacing and shifts (little-endian, as the host).
std::string Built(fuzz::FuzzInput& input) {
  std::string out;
  const std::uint32_t eleven = 11;
  const std::uint32_t one = 1;
  Record(out, "NUM_OREC", &eleven, 4);
  Record(out, "NUM_SREC", &eleven, 4);
  Record(out, "NUM_FILE", &one, 4);
  Record(out, "GS_TYPE", "SECONDS ", 8);
  for (const char* key :
       {"VERSION", "SYSTEM_F", "SYSTEM_T", "MAJOR_F", "MINOR_F", "MAJOR_T", "MINOR_T"}) {
    Record(out, key, "        ", 8);
  }
  const int columns = 2 + input.Byte() % 6;
  const int rows = 2 + input.Byte() % 6;
  const double south = input.Number(324000);
  const double west = input.Number(648000);  // west positive
  const double latStep = input.Number(36000);
  const double lonStep = input.Number(36000);
  const double north = south + (rows - 1) * latStep;
  const double east = west - (columns - 1) * lonStep;
  Record(out, "SUB_NAME", "FUZZ    ", 8);
  Record(out, "PARENT", "NONE    ", 8);
  Record(out, "CREATED", "        ", 8);
  Record(out, "UPDATED", "        ", 8);
  Record(out, "S_LAT", &south, 8);
  Record(out, "N_LAT", &north, 8);
  Record(out, "E_LONG", &east, 8);
  Record(out, "W_LONG", &west, 8);
  Record(out, "LAT_INC", &latStep, 8);
  Record(out, "LONG_INC", &lonStep, 8);
  const std::uint32_t nodes = static_cast<std::uint32_t>(columns * rows);
  Record(out, "GS_COUNT", &nodes, 4);
  for (std::uint32_t i = 0; i < nodes; ++i) {
    for (int k = 0; k < 4; ++k) {
      const float f = static_cast<float>(input.Number(100));
      out.append(reinterpret_cast<const char*>(&f), sizeof f);
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const bool built = input.Bool();
  const std::string bytes = built ? Built(input) : std::string(input.Rest());
  std::string error;
  const std::optional<HorizontalGrid> grid = ParseNtv2(bytes, error);
  if (!grid) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  for (const HorizontalSubgrid& s : grid->subgrids) {
    FUZZ_CHECK(s.columns >= 2 && s.rows >= 2);
    FUZZ_CHECK(s.latShift.size() == static_cast<std::size_t>(s.columns) * s.rows);
    FUZZ_CHECK(s.lonShift.size() == s.latShift.size());
  }
  for (int i = 0; i < 8; ++i) {
    const GeoRadians p{LatitudeRadians(input.Number(2)), LongitudeRadians(input.Number(7)), 0};
    for (const std::optional<GeoRadians>& q : {ShiftForward(*grid, p), ShiftInverse(*grid, p)}) {
      if (q) FUZZ_CHECK(std::isfinite(q->lat.value) && std::isfinite(q->lon.value));
    }
  }
  return 0;
}
