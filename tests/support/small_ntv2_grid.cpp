/*
 * Builds an NTv2 grid in memory: a file header, then for each of two subgrids its header and its
 * nodes. The writer appends to one string, so the order of the calls is the file's layout; the
 * byte order touches numbers, not text. Three headers of 11 records and 12 + 9 nodes make 54
 * records, 864 bytes.
 */
#include "tests/support/small_ntv2_grid.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vermatik {
namespace {

// One 16-byte record of an NTv2 header, in the byte order asked for.
class Ntv2Writer {
 public:
  explicit Ntv2Writer(bool bigEndian) : big_(bigEndian) {}
  void Int(const char* key, std::uint32_t v) { Record(key, &v, 4); }
  void Real(const char* key, double v) { Record(key, &v, 8); }
  void Text(const char* key, const char* v) {
    Key(key);
    char value[8];
    std::memset(value, ' ', 8);
    std::memcpy(value, v, std::min<std::size_t>(8, std::strlen(v)));
    bytes_.append(value, 8);
  }
  void Floats(float a, float b, float c, float d) {
    for (float f : {a, b, c, d}) Put(&f, 4);
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  // The whole key is copied, so it may have at most eight characters; blanks fill a shorter one.
  void Key(const char* key) {
    char k[8];
    std::memset(k, ' ', 8);
    std::memcpy(k, key, std::strlen(key));
    bytes_.append(k, 8);
  }
  void Record(const char* key, const void* v, std::size_t size) {
    Key(key);
    Put(v, size);
    // An integer's 4 bytes come first in either byte order, and 4 zero bytes keep the record at
    // 16.
    bytes_.append(8 - size, '\0');
  }
  void Put(const void* v, std::size_t size) {
    char raw[8];
    std::memcpy(raw, v, size);
    // The bytes arrive in the host's order, so reversing them gives big-endian on a little-endian
    // host.
    if (big_) std::reverse(raw, raw + size);
    bytes_.append(raw, size);
  }
  bool big_;
  std::string bytes_;
};

struct Subgrid {
  const char* name;
  const char* parent;
  double south, north, east, west, step;  // seconds, longitudes west positive
};

}  // namespace

std::string SmallNtv2Grid(bool bigEndian) {
  const Subgrid subgrids[] = {{"PARENT", "NONE", 180000, 187200, -36000, -25200, 3600},
                              {"CHILD", "PARENT", 181800, 185400, -32400, -28800, 1800}};
  Ntv2Writer w(bigEndian);
  w.Int("NUM_OREC", 11);
  w.Int("NUM_SREC", 11);
  w.Int("NUM_FILE", 2);
  w.Text("GS_TYPE", "SECONDS");
  w.Text("VERSION", "NTv2.0");
  w.Text("SYSTEM_F", "DHDN");
  w.Text("SYSTEM_T", "ETRS89");
  w.Real("MAJOR_F", 6377397.155);
  w.Real("MINOR_F", 6356078.963);
  w.Real("MAJOR_T", 6378137.0);
  w.Real("MINOR_T", 6356752.314);
  for (const Subgrid& s : subgrids) {
    // Both edges carry nodes, hence the + 1: for the parent (-25200 + 36000) / 3600 + 1 = 4.
    const int columns = static_cast<int>((s.west - s.east) / s.step) + 1;
    const int rows = static_cast<int>((s.north - s.south) / s.step) + 1;
    w.Text("SUB_NAME", s.name);
    w.Text("PARENT", s.parent);
    w.Text("CREATED", "20270105");
    w.Text("UPDATED", "20270105");
    w.Real("S_LAT", s.south);
    w.Real("N_LAT", s.north);
    w.Real("E_LONG", s.east);
    w.Real("W_LONG", s.west);
    w.Real("LAT_INC", s.step);
    w.Real("LONG_INC", s.step);
    w.Int("GS_COUNT", static_cast<std::uint32_t>(columns * rows));
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) {  // from the east
        // Both subgrids count x and y from their own south-east corner, so they disagree where
        // they overlap: at 50.5 N, 9 E the child holds 3.25, while the parent interpolates to
        // 3.565.
        w.Floats(static_cast<float>(3.25 + 0.37 * x - 0.11 * y * y),
                 static_cast<float>(-4.5 + 0.23 * y + 0.05 * x * y), 0.01f, 0.01f);
      }
    }
  }
  return w.Bytes();
}

}  // namespace vermatik
